// Board art in the desktop program: .ans and .txt files opened (打开, dropped, the command line)
// through the library's art reader, shown in the Ascii图 view from their cells, and handed over
// by COPY, Fterm COPY, ANSI and the Saves as the chosen target writes them.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include "common/escape_collapse.h"
#include "glyphoria/glyphoria.hpp"
#include "res/ui/menu_table.h"
#include "tests/ui/ui_test_support.h"
#include "ui/glyphoria_view.h"
#include "ui/main_frame.h"
#include "ui/picture_display.h"

namespace glyphoria {

namespace {

// Two lines of GBK board art: a bright red 中 then "ab", and ■ on blue.
constexpr char kArt[] = "\x1b[1;31m\xd6\xd0\x1b[m ab\r\n\x1b[44m\xa1\xf6\x1b[m\r\n";

std::string WriteFile(const QTemporaryDir& folder, const char* name, const std::string& bytes) {
    const QString path = folder.filePath(QString::fromUtf8(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(bytes.data(), qint64(bytes.size()));
    return QFile::encodeName(path).toStdString();
}

ArtGrid ReadGrid(const std::string& bytes) {
    return ReadArt(bytes, ArtFileEncoding::Detect).grid;
}

// What the library writes for the grid with the desktop's settings and `board`.
std::string Written(const ArtGrid& grid, const std::string& board) {
    ConversionSettings settings = DesktopSettings();
    settings.board = board;
    return WriteArtText(grid, settings, Encoding::Board).text;
}

QByteArray ClipboardBytes(const char* format) {
    return QApplication::clipboard()->mimeData()->data(format);
}

void Trigger(int id) {
    g_app->MainFrame()->Action(id)->trigger();
}

}  // namespace

class ArtEditingTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;
    std::string m_art;

  private slots:
    void initTestCase() {
        UseTemporaryProfile();
        m_art = WriteFile(m_folder, "art.ans", kArt);
        QVERIFY(!m_art.empty());
        AnswerFileDialogs(QString());
    }
    void cleanup() { AnswerFileDialogs(QString()); }

    // An opened art shows its cells in Ascii图; only what needs a picture waits for one.
    void anOpenedArtFileShowsItsCells() {
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, m_art));
        QVERIFY(recorder.messages.empty());
        QVERIFY(IsChecked(ctl::kShowAscii));
        QVERIFY(g_view->ShowsCells());
        QCOMPARE(g_view->LastResult().cells, ReadGrid(kArt));
        for (int id : {ctl::kCopy, ctl::kFtermCopy, ctl::kAnsi, ctl::kSaveAscii, ctl::kSaveBmp,
                       ctl::kShowAscii})
            QVERIFY(IsEnabled(id));
        for (int id : {ctl::kGo, ctl::kShowLoaded, ctl::kShowGrid}) QVERIFY(!IsEnabled(id));
        // 5 columns by 2 rows of 7 x 14 pixels, the 中 in bright red.
        const std::vector<QImage> shown = g_view->ShownPictures();
        QCOMPARE(shown.size(), std::size_t{1});
        QCOMPARE(shown.front().size(), QSize(5 * 7, 2 * 14));
        QCOMPARE(started.Frame()->ArtSizeText(), QString("5×2"));
        QCOMPARE(started.Frame()->windowTitle(), QString("art.ans - Glyphoria"));
    }

    // Dropped and named on the command line, an art file opens the same way; a .txt too.
    void droppedAndNamedArtFilesOpen() {
        const std::string text = WriteFile(m_folder, "art.txt", kArt);
        {
            MessageRecorder recorder;
            StartedApp started({QString::fromStdString(text)});
            QVERIFY(g_view->ShowsCells());
            QCOMPARE(g_view->LastResult().cells, ReadGrid(kArt));
        }
        MessageRecorder recorder;
        StartedApp started;
        DropFiles(started.Frame(), {QString::fromStdString(m_art)});
        QVERIFY(WaitForLoadEnd());
        QVERIFY(g_view->ShowsCells());
        QVERIFY(recorder.messages.empty());
    }

    // Without a target COPY gives the GBK text; Fterm COPY the same with single escapes; a
    // target writes the art for its board, and Save Ascii stores those bytes.
    void theCopiesAndSavesWriteTheArtForTheTarget() {
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, m_art));
        const ArtGrid grid = ReadGrid(kArt);
        const std::string gbk = Written(grid, "");
        QVERIFY(!gbk.empty());
        Click(ctl::kCopy);
        QCOMPARE(ClipboardBytes("text/plain;charset=GBK"), QByteArray::fromStdString(gbk));
        Click(ctl::kFtermCopy);
        QCOMPARE(ClipboardBytes("text/plain;charset=GBK"),
                 QByteArray::fromStdString(CollapseDoubledEscapes(gbk)));

        Trigger(cmd::kFirstBoardTarget + 2);  // ptt
        const std::string ptt = Written(grid, "ptt");
        QVERIFY(ptt != gbk);
        Click(ctl::kCopy);
        QCOMPARE(ClipboardBytes("text/plain;charset=Big5"), QByteArray::fromStdString(ptt));
        QTemporaryDir saved;
        AnswerFileDialogs(saved.filePath("saved.ans"));
        Click(ctl::kSaveAscii);
        QCOMPARE(FileBytes(saved.filePath("saved.ans").toStdString()),
                 QByteArray::fromStdString(ptt));
        QVERIFY(recorder.messages.empty());
    }

    // A file the reader refuses says why in a message; the art shown before stays.
    void aRefusedArtFileSaysWhy() {
        const std::string wide = WriteFile(m_folder, "wide.ans", std::string(5000, 'a') + "\r\n");
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, m_art));
        OpenFile(started, wide);
        QCOMPARE(recorder.messages.size(), std::size_t{1});
        Converter reader;
        QVERIFY(!reader.ReadArtFile(wide, ArtFileEncoding::Detect));
        const QString reason = QString::fromStdString(reader.Error());
        QVERIFY2(recorder.messages.front().text.contains(reason),
                 qPrintable(recorder.messages.front().text));
        QCOMPARE(g_view->LastResult().cells, ReadGrid(kArt));
        QCOMPARE(started.Frame()->windowTitle(), QString("art.ans - Glyphoria"));
    }
};

}  // namespace glyphoria

QTEST_MAIN(glyphoria::ArtEditingTest)
#include "art_editing_test.moc"

// GO and the export commands, and the watch on the loaded file.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <filesystem>

#include "common/gbk_codec.h"
#include "res/ui/menu_table.h"
#include "tests/bmp_fixture.h"
#include "tests/ui/ui_test_support.h"
#include "common/escape_collapse.h"
#include "ui/glyphoria_view.h"
#include "ui/main_frame.h"
#include "ui/platform/file_ops.h"
#include "ui/platform/message_box.h"

namespace {

QColor Stripes(int row, int column) {
    return QColor(column * 9 % 256, row * 7 % 256, 160);
}

void SetColors(const QList<int>& entries) {
    for (int k = 0; k < 16; ++k)
        if (IsChecked(1007 + k) != entries.contains(k)) Click(1007 + k);
}

std::string WorkingFile(const char* name) {
    return GetProgramDirectory() + name;
}

QByteArray FileBytes(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// Deactivates and activates the main window, as switching back from another program does.
void SwitchBackTo(QWidget* frame) {
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(frame);
}

void Touch(const std::string& path, int secondsLater) {
    const auto time = std::filesystem::last_write_time(path);
    std::filesystem::last_write_time(path, time + std::chrono::seconds(secondsLater));
}

}  // namespace

class CommandsTest : public QObject {
    Q_OBJECT

    std::string m_picture;

  private slots:
    void initTestCase() {
        UseTemporaryProfile();
        m_picture = MakeBmp("commands.bmp", 42, 28, Stripes);
    }
    void cleanup() { AnswerFileDialogs(QString()); }

    void goChecksTheColours_data() {
        QTest::addColumn<QList<int>>("colors");
        QTest::addColumn<QString>("message");
        QTest::newRow("defaults") << QList<int>{0, 15} << "";
        QTest::newRow("bright only")
            << QList<int>{8, 9, 10, 11, 12, 13, 14, 15} << "请至少选择一种背景颜色！";
        QTest::newRow("one colour") << QList<int>{3} << "请至少选择两种颜色！";
        QTest::newRow("none") << QList<int>{} << "请至少选择两种颜色！";
    }
    void goChecksTheColours() {
        QFETCH(QList<int>, colors);
        QFETCH(QString, message);
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(started.app.OpenDocumentFile(QString::fromStdString(m_picture)));
        SetColors(colors);
        Click(1024);
        QCOMPARE(recorder.Texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(g_view->m_viewMode, message.isEmpty() ? 2 : 0);
        QCOMPARE(IsEnabled(1034), message.isEmpty());
    }

    // The 查看 item "感知配色" starts unchecked; checked, the next GO matches colours
    // perceptually; unchecked again, GO gives the classic text once more.
    void perceptualMatchItemChangesTheNextGo() {
        MessageRecorder recorder;
        StartedApp started;
        QAction* item = started.Frame()->Action(cmd::kViewPerceptualMatch);
        QVERIFY(item->isCheckable());
        QVERIFY(!item->isChecked());
        QVERIFY(started.app.OpenDocumentFile(QString::fromStdString(m_picture)));
        SetColors({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
        Click(1024);
        const QByteArray classic = FileBytes(WorkingFile("ascii.ans"));

        item->trigger();
        QVERIFY(item->isChecked());
        QCOMPARE(FileBytes(WorkingFile("ascii.ans")), classic);  // nothing converted yet
        Click(1024);
        const QByteArray perceptual = FileBytes(WorkingFile("ascii.ans"));
        QVERIFY(perceptual != classic);
        QCOMPARE(perceptual.count("\r\n"), classic.count("\r\n"));

        item->trigger();
        QVERIFY(!item->isChecked());
        Click(1024);
        QCOMPARE(FileBytes(WorkingFile("ascii.ans")), classic);
        QVERIFY(recorder.Texts().isEmpty());
    }

    void copyPutsTheTextOnTheClipboard() {
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(started.app.OpenDocumentFile(QString::fromStdString(m_picture)));
        Click(1024);
        QVERIFY(started.Frame()->MessageText().startsWith("y:"));  // the band progress
        const QByteArray ans = FileBytes(WorkingFile("ascii.ans"));
        QVERIFY(ans.contains("\x1b\x1b["));

        Click(1034);
        const QMimeData* copied = QApplication::clipboard()->mimeData();
        QCOMPARE(copied->data("text/plain;charset=GBK"), ans);
        QCOMPARE(copied->text(), QString::fromStdString(GbkToUtf8(ans.toStdString())));

        Click(1029);
        const QByteArray fterm =
            QApplication::clipboard()->mimeData()->data("text/plain;charset=GBK");
        QVERIFY(!fterm.contains("\x1b\x1b"));
        QCOMPARE(QByteArray(fterm).replace("\x1b[", "\x1b\x1b["), ans);
    }

    void collapsingEscapes_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("sequence") << QByteArray("\x1b\x1b[1;31mA") << QByteArray("\x1b[1;31mA");
        QTest::newRow("three in a row") << QByteArray("x\x1b\x1b\x1by") << QByteArray("x\x1by");
        QTest::newRow("first byte") << QByteArray("\x1b[0m") << QByteArray("\x1b[0m");
        QTest::newRow("apart") << QByteArray("\x1bq\x1b") << QByteArray("\x1bq\x1b");
        QTest::newRow("percent") << QByteArray("%d%") << QByteArray("%d%");
    }
    void collapsingEscapes() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expected);
        QCOMPARE(QByteArray::fromStdString(CollapseDoubledEscapes(text.toStdString())), expected);
    }

    void saveCopiesTheWorkingFile() {
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(started.app.OpenDocumentFile(QString::fromStdString(m_picture)));
        Click(1024);
        const std::string target = WriteTempFile("saved.bmp", {'o', 'l', 'd'});
        AnswerFileDialogs(QString::fromStdString(target));
        Click(1035);
        QVERIFY(recorder.messages.empty());
        QCOMPARE(FileBytes(target), FileBytes(WorkingFile("ascii.bmp")));
        QVERIFY(LastFileDialogRequest().save);
        QCOMPARE(LastFileDialogRequest().defaultSuffix, QString("bmp"));
        QCOMPARE(DialogFilters(LastFileDialogRequest().filter),
                 QStringList({"Bmp 文件 (*.bmp)", "所有文件 (*.*)"}));

        AnswerFileDialogs(QString());  // cancelled: nothing happens
        Click(1036);
        QVERIFY(recorder.messages.empty());
        QCOMPARE(DialogFilters(LastFileDialogRequest().filter),
                 QStringList({"Ansi 文件 (*.ans)", "所有文件 (*.*)"}));
    }

    void failedSaveSaysSoAndKeepsTheOldFile() {
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(started.app.OpenDocumentFile(QString::fromStdString(m_picture)));
        Click(1024);
        // A folder that cannot exist, since its parent is a regular file: fails also for root.
        const std::string blocker = WriteTempFile("blocker", {'x'});
        const QString target = QString::fromStdString(blocker + "/out.ans");
        AnswerFileDialogs(target);
        Click(1036);
        QCOMPARE(recorder.Texts(), QStringList{"文件“" + target + "”未能保存：无法写入该位置。"});

        const std::string previous = WriteTempFile("previous.ans", {'k', 'e', 'e', 'p'});
        QVERIFY(!CopyFileReplacing("/nonexistent/ascii.ans", previous));
        QCOMPARE(FileBytes(previous), QByteArray("keep"));
    }

    void changeWatchAsksOnceAndReloadsOnYes() {
        const std::string path = MakePlainBmp("watched.bmp", 14, 14, Qt::red);
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(started.app.OpenDocumentFile(QString::fromStdString(path)));
        Click(1024);
        MakePlainBmp("watched.bmp", 14, 14, Qt::green);
        Touch(path, 5);
        recorder.answer = mb::kIdYes;
        SwitchBackTo(started.Frame());
        QCOMPARE(recorder.Texts(), QStringList{"Bmp图被别的程序改动过了，要更新吗？"});
        QCOMPARE(g_view->m_viewMode, 0);
        QVERIFY(!IsEnabled(1034));
        QCOMPARE(ShownPixel(0, 0), QColor(Qt::green));
        SwitchBackTo(started.Frame());
        QCOMPARE(recorder.messages.size(), size_t(1));
    }

    void changeWatchRemembersNo() {
        const std::string path = MakePlainBmp("watched-no.bmp", 14, 14, Qt::red);
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(started.app.OpenDocumentFile(QString::fromStdString(path)));
        MakePlainBmp("watched-no.bmp", 14, 14, Qt::green);
        Touch(path, 5);
        recorder.answer = mb::kIdNo;
        SwitchBackTo(started.Frame());
        SwitchBackTo(started.Frame());
        QCOMPARE(recorder.messages.size(), size_t(1));
        QCOMPARE(ShownPixel(0, 0), QColor(Qt::red));
        Touch(path, 10);
        SwitchBackTo(started.Frame());
        QCOMPARE(recorder.messages.size(), size_t(2));
    }

    void changeWatchIgnoresADeletedFile() {
        const std::string path = MakePlainBmp("watched-gone.bmp", 14, 14, Qt::red);
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(started.app.OpenDocumentFile(QString::fromStdString(path)));
        std::filesystem::remove(path);
        SwitchBackTo(started.Frame());
        QVERIFY(recorder.messages.empty());
        QCOMPARE(ShownPixel(0, 0), QColor(Qt::red));
    }
};

QTEST_MAIN(CommandsTest)
#include "commands_test.moc"

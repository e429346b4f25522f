// GO and the export commands, and the watch on the loaded file.
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "common/escape_collapse.h"
#include "common/gbk_codec.h"
#include "io/atomic_file.h"
#include "res/ui/menu_table.h"
#include "tests/support/bmp_fixture.h"
#include "tests/ui/ui_test_support.h"
#include "ui/glyphoria_view.h"
#include "ui/main_frame.h"
#include "ui/platform/file_ops.h"
#include "ui/platform/message_box.h"
#include "ui/platform/working_files.h"

namespace glyphoria {

namespace {

QColor Stripes(int row, int column) {
    return QColor(column * 9 % 256, row * 7 % 256, 160);
}

// Greys from 100 on the left to 200 on the right of a picture 140 pixels wide: between black and
// white everywhere, so error diffusion at its default strength changes the art.
QColor GreyRamp(int, int column) {
    const int level = 100 + column * 100 / 139;
    return QColor(level, level, level);
}

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    lstat(path.c_str(), &info);
    return info.st_mode;
}

void WriteText(const std::string& path, const QByteArray& bytes) {
    QFile file(QString::fromStdString(path));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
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
    void cleanup() {
        AnswerFileDialogs(QString());
        // Whatever a failed test left in place of a working file must not hang the next one.
        for (const char* name : {"ascii.ans", "ascii.bmp"}) {
            if (!MayWriteWorkingFile(WorkingFile(name))) std::filesystem::remove(WorkingFile(name));
        }
    }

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
        QVERIFY(OpenFile(started, m_picture));
        SetColors(colors);
        QVERIFY(ClickGo());
        QCOMPARE(recorder.Texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(g_view->m_viewMode, message.isEmpty() ? 2 : 0);
        QCOMPARE(IsEnabled(ctl::kCopy), message.isEmpty());
    }

    // The 查看 item "感知配色" starts unchecked; checked, the next GO matches colours
    // perceptually; unchecked again, GO gives the classic text once more.
    void perceptualMatchItemChangesTheNextGo() {
        MessageRecorder recorder;
        StartedApp started;
        QAction* item = started.Frame()->Action(cmd::kViewPerceptualMatch);
        QVERIFY(item->isCheckable());
        QVERIFY(!item->isChecked());
        QVERIFY(OpenFile(started, m_picture));
        SetColors({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
        QVERIFY(ClickGo());
        const QByteArray classic = FileBytes(WorkingFile("ascii.ans"));

        item->trigger();
        QVERIFY(item->isChecked());
        QCOMPARE(FileBytes(WorkingFile("ascii.ans")), classic);  // nothing converted yet
        QVERIFY(ClickGo());
        const QByteArray perceptual = FileBytes(WorkingFile("ascii.ans"));
        QVERIFY(perceptual != classic);
        QCOMPARE(perceptual.count("\r\n"), classic.count("\r\n"));

        item->trigger();
        QVERIFY(!item->isChecked());
        QVERIFY(ClickGo());
        QCOMPARE(FileBytes(WorkingFile("ascii.ans")), classic);
        QVERIFY(recorder.Texts().isEmpty());
    }

    // The 查看 item "抖动" starts unchecked; checked, the next GO carries each cell's colour
    // error into the cells after it (the same text as a converter with that setting gives);
    // unchecked again, GO gives the plain text once more.
    void ditherItemChangesTheNextGo() {
        MessageRecorder recorder;
        StartedApp started;
        QAction* item = started.Frame()->Action(cmd::kViewDither);
        QVERIFY(item->isCheckable());
        QVERIFY(!item->isChecked());
        const std::string ramp = MakeBmp("ramp.bmp", 140, 56, GreyRamp);
        QVERIFY(OpenFile(started, ramp));
        SetColors({0, 15});
        QVERIFY(ClickGo());
        const QByteArray plain = FileBytes(WorkingFile("ascii.ans"));

        item->trigger();
        QVERIFY(item->isChecked());
        QCOMPARE(g_view->FormSettings().dither.diffuse, true);
        QVERIFY(ClickGo());
        const QByteArray dithered = FileBytes(WorkingFile("ascii.ans"));
        QVERIFY(dithered != plain);
        QCOMPARE(dithered.count("\r\n"), plain.count("\r\n"));

        item->trigger();
        QVERIFY(!item->isChecked());
        QVERIFY(ClickGo());
        QCOMPARE(FileBytes(WorkingFile("ascii.ans")), plain);
        QVERIFY(recorder.Texts().isEmpty());
    }

    void copyPutsTheTextOnTheClipboard() {
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, m_picture));
        QVERIFY(ClickGo());
        QVERIFY(started.Frame()->MessageText().startsWith("y:"));  // the band progress
        const QByteArray ans = FileBytes(WorkingFile("ascii.ans"));
        QVERIFY(ans.contains("\x1b\x1b["));

        Click(ctl::kCopy);
        const QMimeData* copied = QApplication::clipboard()->mimeData();
        QCOMPARE(copied->data("text/plain;charset=GBK"), ans);
        QCOMPARE(copied->text(), QString::fromStdString(GbkToUtf8(ans.toStdString())));

        Click(ctl::kFtermCopy);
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
        QVERIFY(OpenFile(started, m_picture));
        QVERIFY(ClickGo());
        const std::string target = WriteTempFile("saved.bmp", {'o', 'l', 'd'});
        AnswerFileDialogs(QString::fromStdString(target));
        Click(ctl::kSaveBmp);
        QVERIFY(recorder.messages.empty());
        QCOMPARE(FileBytes(target), FileBytes(WorkingFile("ascii.bmp")));
        QVERIFY(LastFileDialogRequest().save);
        QCOMPARE(LastFileDialogRequest().defaultSuffix, QString("bmp"));
        QCOMPARE(DialogFilters(LastFileDialogRequest().filter),
                 QStringList({"Bmp 文件 (*.bmp)", "所有文件 (*.*)"}));

        AnswerFileDialogs(QString());  // cancelled: nothing happens
        Click(ctl::kSaveAscii);
        QVERIFY(recorder.messages.empty());
        QCOMPARE(DialogFilters(LastFileDialogRequest().filter),
                 QStringList({"Ansi 文件 (*.ans)", "所有文件 (*.*)"}));
    }

    void failedSaveSaysSoAndKeepsTheOldFile() {
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, m_picture));
        QVERIFY(ClickGo());
        // A folder that cannot exist, since its parent is a regular file: fails also for root.
        const std::string blocker = WriteTempFile("blocker", {'x'});
        const QString target = QString::fromStdString(blocker + "/out.ans");
        AnswerFileDialogs(target);
        Click(ctl::kSaveAscii);
        QCOMPARE(recorder.Texts(), QStringList{"文件“" + target + "”未能保存：无法写入该位置。"});

        const std::string previous = WriteTempFile("previous.ans", {'k', 'e', 'e', 'p'});
        QVERIFY(!CopyFileAtomically("/nonexistent/ascii.ans", previous));
        QCOMPARE(FileBytes(previous), QByteArray("keep"));
    }

    // What the user had at a save's destination survives the copy: its mode, the link that
    // leads to it, the device node it is.
    void saveCopyKeepsWhatTheUserHad() {
        QTemporaryDir folder;
        const std::string dir = folder.path().toStdString() + "/";
        const std::string source = dir + "source";
        WriteText(source, "new");

        const std::string privateFile = dir + "private.ans";
        WriteText(privateFile, "old");
        chmod(privateFile.c_str(), 0600);
        const std::string readOnly = dir + "read-only.ans";
        WriteText(readOnly, "old");
        chmod(readOnly.c_str(), 0444);
        for (const std::string& kept : {privateFile, readOnly}) {
            const mode_t before = ModeOf(kept) & 07777;
            QVERIFY(CopyFileAtomically(source, kept));
            QCOMPARE(FileBytes(kept), QByteArray("new"));
            QCOMPARE(ModeOf(kept) & 07777, before);
        }

        const std::string linked = dir + "linked.ans";
        WriteText(linked, "old");
        QVERIFY(symlink("linked.ans", (dir + "link").c_str()) == 0);
        QVERIFY(CopyFileAtomically(source, dir + "link"));
        QVERIFY(S_ISLNK(ModeOf(dir + "link")));
        QCOMPARE(FileBytes(linked), QByteArray("new"));

        const std::string device = dir + "null";
        QVERIFY(mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0);
        QVERIFY(CopyFileAtomically(source, device));
        QVERIFY(S_ISCHR(ModeOf(device)));

        // A FIFO that nobody reads refuses at once instead of hanging, and stays a FIFO.
        const std::string fifo = dir + "fifo";
        QVERIFY(mkfifo(fifo.c_str(), 0600) == 0);
        QVERIFY(!CopyFileAtomically(source, fifo));
        QVERIFY(S_ISFIFO(ModeOf(fifo)));

        const std::string fresh = dir + "fresh.ans";
        const mode_t mask = umask(022);
        QVERIFY(CopyFileAtomically(source, fresh));
        umask(mask);
        QCOMPARE(ModeOf(fresh) & 07777, mode_t(0644));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Hidden | QDir::Files).filter(".gly"),
                 QStringList());  // no temporary file left behind
    }

    // COPY takes the window's own result, kept from its GO: a folder or nothing in place of
    // the working file changes nothing and says nothing.
    void copyIgnoresWhatReplacedTheWorkingFile() {
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, m_picture));
        QVERIFY(ClickGo());
        const std::string ans = WorkingFile("ascii.ans");
        const QByteArray written = FileBytes(ans);
        const std::string aside = ans + ".aside";
        std::filesystem::rename(ans, aside);
        std::filesystem::create_directory(ans);
        QApplication::clipboard()->clear();
        Click(ctl::kCopy);
        QCOMPARE(QApplication::clipboard()->mimeData()->data("text/plain;charset=GBK"), written);
        std::filesystem::remove(ans);
        QApplication::clipboard()->clear();
        Click(ctl::kCopy);
        QCOMPARE(QApplication::clipboard()->mimeData()->data("text/plain;charset=GBK"), written);
        std::filesystem::rename(aside, ans);
        QVERIFY(recorder.messages.empty());
    }

    // GO writes no working file through a link, into a FIFO or a device, or over a stranger's
    // file: it says so, and the file in place and the other working file stay as they were.
    void goRefusesAWorkingFileThatIsNotTheUsersOwn_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::newRow("text through a link") << "ascii.ans"
                                             << "link";
        QTest::newRow("picture through a link") << "ascii.bmp"
                                                << "link";
        QTest::newRow("fifo") << "ascii.ans"
                              << "fifo";
        QTest::newRow("device") << "ascii.bmp"
                                << "device";
        QTest::newRow("stranger's file") << "ascii.ans"
                                         << "stranger";
    }
    void goRefusesAWorkingFileThatIsNotTheUsersOwn() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, m_picture));
        QVERIFY(ClickGo());
        const std::string path = WorkingFile(name.toUtf8().constData());
        const std::string other = WorkingFile(name == "ascii.ans" ? "ascii.bmp" : "ascii.ans");
        const QByteArray otherBefore = FileBytes(other);
        QTemporaryDir elsewhere;
        const std::string linked = elsewhere.filePath("linked").toStdString();
        WriteText(linked, "someone's");
        std::filesystem::remove(path);
        if (kind == "link") std::filesystem::create_symlink(linked, path);
        if (kind == "fifo") QCOMPARE(mkfifo(path.c_str(), 0600), 0);
        if (kind == "device") QCOMPARE(mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)), 0);
        if (kind == "stranger") {
            WriteText(path, "someone's");
            QCOMPARE(chown(path.c_str(), 65534, 65534), 0);
        }
        const mode_t placed = ModeOf(path);
        SetColors({0, 1, 15});  // a different result, were anything written
        QVERIFY(ClickGo());
        const QString message = "“" + QString::fromStdString(path) +
                                "”不是你自己的普通文件（可能是链接、管道或设备），不能替换。\n"
                                "未写入任何文件。";
        QCOMPARE(recorder.Texts(), QStringList{message});
        QCOMPARE(ModeOf(path), placed);
        QCOMPARE(FileBytes(linked), QByteArray("someone's"));
        if (kind == "stranger") QCOMPARE(FileBytes(path), QByteArray("someone's"));
        QCOMPARE(FileBytes(other), otherBefore);
        std::filesystem::remove(path);
        QVERIFY(ClickGo());  // the user's own files are replaced as before
        QCOMPARE(recorder.Texts().size(), 1);
        QVERIFY(S_ISREG(ModeOf(path)));
    }

    void waitCursorCoversOnlyTheConversion() {
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, m_picture));
        std::vector<bool> busyAtMessage;
        SetMessageBoxHook([&](const QString&, unsigned) {
            busyAtMessage.push_back(QGuiApplication::overrideCursor() != nullptr);
            return mb::kIdOk;
        });
        TypeInto(ctl::kXRate, "abc");  // refused by the exchange, GO goes on
        QVERIFY(ClickGo());
        TypeInto(ctl::kXRate, "1");
        SetColors({3});  // refused by GO's colour check
        QVERIFY(ClickGo());
        SetMessageBoxHook(nullptr);
        QCOMPARE(busyAtMessage, std::vector<bool>({false, false}));
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // ANSI opens this window's own art, in a folder of the window's own: another window's GO
    // (here, bytes written over the working file) cannot put its art there.
    void ansiOpensThisWindowsOwnArt() {
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, m_picture));
        QVERIFY(ClickGo());
        WriteText(WorkingFile("ascii.ans"), "another window's art");
        // A stand-in opener first on the search path records where and on what it was started,
        // and keeps a copy of the file.
        QTemporaryDir bin;
        const QString record = bin.filePath("record");
        WriteText(bin.filePath("xdg-open").toStdString(),
                  "#!/bin/sh\ncp \"$1\" \"" + record.toUtf8() +
                      ".ans\" && printf '%s\\n%s\\n' \"$PWD\" \"$1\" > \"" + record.toUtf8() +
                      ".tmp\" && mv \"" + record.toUtf8() + ".tmp\" \"" + record.toUtf8() + "\"\n");
        chmod(bin.filePath("xdg-open").toLocal8Bit().constData(), 0755);
        // The desktop's database names a program for the file's type.
        WriteText(bin.filePath("xdg-mime").toStdString(), "#!/bin/sh\necho viewer.desktop\n");
        chmod(bin.filePath("xdg-mime").toLocal8Bit().constData(), 0755);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", bin.path().toLocal8Bit() + ":" + path);
        Click(ctl::kAnsi);
        qputenv("PATH", path);
        QTRY_VERIFY(QFile::exists(record));
        QFile file(record);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList started_in = QString::fromUtf8(file.readAll()).split('\n');
        const QString workingFolder = QString::fromStdString(GetWorkingFilesDirectory());
        QVERIFY(started_in[0] != QDir(workingFolder).absolutePath());
        QCOMPARE(started_in[1], QString("ascii.ans"));
        QCOMPARE(FileBytes((record + ".ans").toStdString()),
                 QByteArray::fromStdString(g_view->LastResult().ansBytes));
        QVERIFY(recorder.messages.empty());
    }

    // Alt+F belongs to the form's "&Fterm COPY" while that button is enabled (the form sees the
    // key before the menu bar, as a dialog does) and to the "文件(&F)" menu otherwise. One
    // press does one thing.
    void altFPressesFtermCopyOnceItIsEnabledAndOpensTheFileMenuBefore() {
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, m_picture));
        started.Frame()->activateWindow();
        Control(ctl::kXRate)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
        QMenu* fileMenu = started.Frame()->menuBar()->actions()[0]->menu();
        QTRY_COMPARE(QApplication::activePopupWidget(), fileMenu);
        fileMenu->close();

        QVERIFY(ClickGo());
        // Waiting for the conversion also handles the window system's late activation of the
        // closed menu; the main window is made active again, as the user's return to it does.
        started.Frame()->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), started.Frame());
        QApplication::clipboard()->clear();
        Control(ctl::kXRate)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(QApplication::focusWidget(), Control(ctl::kFtermCopy));
        const QByteArray fterm =
            QApplication::clipboard()->mimeData()->data("text/plain;charset=GBK");
        QCOMPARE(fterm, QByteArray::fromStdString(CollapseDoubledEscapes(
                            FileBytes(WorkingFile("ascii.ans")).toStdString())));
    }

    void artSizeShowsInTheStatusLine() {
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, m_picture));  // 42 x 28
        QCOMPARE(started.Frame()->ArtSizeText(), QString());
        QVERIFY(ClickGo());
        QCOMPARE(started.Frame()->ArtSizeText(), QString("6×2"));
        TypeInto(ctl::kXRate, "2.5");  // the grid view takes the rates as typed
        Click(ctl::kShowGrid);
        // 105 pixels wide: seven full-width cells; the last 7 pixels make no character.
        QCOMPARE(started.Frame()->ArtSizeText(), QString("14×2"));
        TypeInto(ctl::kDx, "-100000");  // an offset past the picture: no characters
        Click(ctl::kShowGrid);
        QCOMPARE(started.Frame()->ArtSizeText(), QString("0×2"));
        QVERIFY(OpenFile(started, MakePlainBmp("other.bmp", 14, 14, Qt::red)));
        QCOMPARE(started.Frame()->ArtSizeText(), QString());
    }

    void changeWatchAsksOnceAndReloadsOnYes() {
        const std::string path = MakePlainBmp("watched.bmp", 14, 14, Qt::red);
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, path));
        QVERIFY(ClickGo());
        MakePlainBmp("watched.bmp", 14, 14, Qt::green);
        Touch(path, 5);
        recorder.answer = mb::kIdYes;
        SwitchBackTo(started.Frame());
        QVERIFY(WaitForLoadEnd());
        QCOMPARE(recorder.Texts(), QStringList{"Bmp图被别的程序改动过了，要更新吗？"});
        QCOMPARE(g_view->m_viewMode, 0);
        QVERIFY(!IsEnabled(ctl::kCopy));
        QCOMPARE(ShownPixel(0, 0), QColor(Qt::green));
        SwitchBackTo(started.Frame());
        QCOMPARE(recorder.messages.size(), size_t(1));
    }

    void changeWatchRemembersNo() {
        const std::string path = MakePlainBmp("watched-no.bmp", 14, 14, Qt::red);
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, path));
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
        QVERIFY(OpenFile(started, path));
        std::filesystem::remove(path);
        SwitchBackTo(started.Frame());
        QVERIFY(recorder.messages.empty());
        QCOMPARE(ShownPixel(0, 0), QColor(Qt::red));
    }
};

}  // namespace glyphoria

QTEST_MAIN(glyphoria::CommandsTest)
#include "commands_test.moc"

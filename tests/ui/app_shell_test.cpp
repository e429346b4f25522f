// The application shell: start-up, caption, status line, menus, About box, recent files,
// dropped files and a file named on the command line.
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "res/ui/menu_table.h"
#include "tests/support/bmp_fixture.h"
#include "tests/ui/ui_test_support.h"
#include "ui/glyphoria_doc.h"
#include "ui/glyphoria_view.h"
#include "ui/main_frame.h"
#include "ui/platform/file_dialogs.h"
#include "ui/platform/message_box.h"
#include "ui/platform/visible_text.h"

namespace glyphoria {

namespace {

// Hidden actions are left out, so positions in the result can differ from positions in
// menu->actions().
QStringList MenuTexts(QMenu* menu) {
    QStringList texts;
    for (QAction* action : menu->actions())
        if (action->isVisible()) texts << (action->isSeparator() ? "-" : action->text());
    return texts;
}

// Runs `inspect` on the modal window that `open` shows, then closes that window.
template <typename Window>
void InspectModal(const std::function<void()>& open, const std::function<void(Window*)>& inspect) {
    bool seen = false;
    // The timer is set before open() and fires inside the event loop that the modal window runs,
    // which is why `open` has to block until its window closes.
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (window) inspect(window);
        seen = window != nullptr;
        // Closes whichever modal dialog is active, even one that is not a `Window`; otherwise
        // open() would not return and the test would hang instead of failing.
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    open();
    // A failure here returns from this helper only; Qt Test still records it against the running
    // test.
    QVERIFY(seen);
}

// Only buttons visible at the time of the call count, so the window must already be shown. Their
// order follows the widget tree, not the layout on screen.
QStringList ButtonTexts(QWidget* window) {
    QStringList texts;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->isVisible()) texts << button->text();
    return texts;
}

}  // namespace

// Drives the whole application through its menus, dialogs, dropped files and start arguments. Qt
// Test calls the private slots: initTestCase() once, then init() before each test and each data
// row, so a test starts with cleared settings and no recent files. Most tests build a StartedApp,
// act on its frame or view, and compare captions, messages and pixels. Where a message is
// expected, a MessageRecorder collects it and can supply the answer, and it has to exist before
// the action that raises the message.
class AppShellTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { UseTemporaryProfile(); }
    void init() { QSettings().clear(); }

    // Pins the state of a start with no file: caption, ready text, menu contents and the initial
    // check marks.
    void startWithoutArguments() {
        StartedApp started;
        CMainFrame* frame = started.Frame();
        QCOMPARE(frame->windowTitle(), QString("无标题 - Glyphoria"));
        QVERIFY(frame->windowState() & Qt::WindowMaximized);
        QCOMPARE(frame->MessageText(), QString("就绪"));
        // With no picture loaded the mode is -1; loading one sets it to 0.
        QCOMPARE(started.View()->m_viewMode, -1);

        // Menus are addressed by position from here on, so inserting or moving one shifts the
        // indexes in the checks below.
        const QList<QAction*> menus = frame->menuBar()->actions();
        QCOMPARE(menus.size(), 5);
        QCOMPARE(menus[0]->text(), QString("文件(&F)"));
        QCOMPARE(MenuTexts(menus[0]->menu()),
                 QStringList({"打开(&O)...\tCtrl+O", "-", "最近文件", "-", "退出(&X)"}));
        // With no recent files the menu keeps a disabled placeholder in the place where the first
        // entry would go.
        QVERIFY(!frame->Action(cmd::kFirstRecentFile)->isEnabled());
        QCOMPARE(menus[1]->text(), QString("查看(&V)"));
        QCOMPARE(MenuTexts(menus[1]->menu()), QStringList({"工具栏(&T)",
                                                           "状态栏(&S)",
                                                           "-",
                                                           "感知配色",
                                                           "抖动",
                                                           "-",
                                                           "原图(&1)",
                                                           "格线图(&2)",
                                                           "Ascii图(&3)",
                                                           "-",
                                                           "放大(&I)",
                                                           "缩小(&U)",
                                                           "适合窗口(&W)",
                                                           "实际大小(&A)",
                                                           "并排显示(&B)",
                                                           "-",
                                                           "实时预览(&P)",
                                                           "记住设置(&R)",
                                                           "-",
                                                           "按列数(&C)...",
                                                           "全部颜色(&L)",
                                                           "默认颜色(&D)",
                                                           "撤销字符集的更改(&Z)",
                                                           "重做字符集的更改(&Y)",
                                                           "-",
                                                           "更大的字符图(&G)",
                                                           "编辑字符图(&E)"}));
        // The additions that change what the window shows are off at start.
        for (int id : {cmd::kViewSideBySide, cmd::kViewLivePreview, cmd::kViewRememberSettings,
                       cmd::kViewDither, cmd::kViewLargerArt, cmd::kViewEditArt})
            QVERIFY(frame->Action(id)->isCheckable() && !frame->Action(id)->isChecked());
        // Nothing to undo yet; no board target: the text is made as it always was.
        QVERIFY(!frame->Action(cmd::kViewUndoCharset)->isEnabled());
        QVERIFY(!frame->Action(cmd::kViewRedoCharset)->isEnabled());
        QCOMPARE(menus[2]->text(), QString("目标(&T)"));
        QVERIFY(frame->Action(cmd::kFirstBoardTarget)->isChecked());
        QCOMPARE(started.View()->BoardName(), std::string());
        QCOMPARE(menus[3]->text(), QString("调色板(&P)"));
        QCOMPARE(menus[4]->text(), QString("帮助(&H)"));
        QCOMPARE(MenuTexts(menus[4]->menu()), QStringList({"关于 Glyphoria(&A)..."}));
    }

    // Qt Test pairs this function with the test of the same name without "_data" and runs that
    // test once for each row.
    void menuPromptsShowInTheStatusLine_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("prompt");
        QTest::newRow("open") << cmd::kFileOpen << "打开一个现有文档";
        QTest::newRow("exit") << cmd::kAppExit << "退出应用程序；提示保存文档";
        QTest::newRow("tool bar") << cmd::kViewToolBar << "显示或隐藏工具栏";
        QTest::newRow("status bar") << cmd::kViewStatusBar << "显示或隐藏状态栏";
        QTest::newRow("perceptual match")
            << cmd::kViewPerceptualMatch << "按人眼对颜色的感知挑选颜色，下次转换时生效";
        QTest::newRow("about") << cmd::kAppAbout << "显示程序信息，版本号和版权";
    }
    void menuPromptsShowInTheStatusLine() {
        QFETCH(int, id);
        QFETCH(QString, prompt);
        StartedApp started;
        QAction* action = started.Frame()->Action(id);
        // Sends the status tip to the frame as hovering over the menu item would, with no need to
        // open the menu.
        action->showStatusText(started.Frame());
        QCOMPARE(started.Frame()->MessageText(), prompt);
        // An empty tip is what Qt sends when the pointer leaves an item; the ready text must come
        // back.
        QStatusTipEvent leave{QString()};
        QApplication::sendEvent(started.Frame(), &leave);
        QCOMPARE(started.Frame()->MessageText(), QString("就绪"));
    }

    void aboutBoxShowsVersionAndClosesWithOk() {
        StartedApp started;
        QString caption;
        QStringList labels;
        // Queued before trigger(), since the About box runs its own event loop and trigger()
        // returns only after the box has closed. Caption and labels are copied out because the box
        // may no longer exist when they are compared.
        QTimer::singleShot(0, [&] {
            auto* about = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(about);
            caption = about->windowTitle();
            for (QLabel* label : about->findChildren<QLabel*>()) labels << label->text();
            // Return presses the default button, and this is also what lets trigger() below
            // return.
            QTest::keyClick(about, Qt::Key_Return);
        });
        started.Frame()->Action(cmd::kAppAbout)->trigger();
        QCOMPARE(caption, QString("关于 Glyphoria"));
        QVERIFY(labels.contains("Glyphoria 0.12 版"));
        QVERIFY(!QApplication::activeModalWidget());
    }

    void statusBarItemHidesAndShowsTheStatusLine() {
        StartedApp started;
        QAction* item = started.Frame()->Action(cmd::kViewStatusBar);
        QVERIFY(item->isChecked());
        // The item is checked at first, so the first trigger hides the line and the second shows
        // it again; the check mark has to follow both times.
        item->trigger();
        QVERIFY(!started.Frame()->statusBar()->isVisible());
        QVERIFY(!item->isChecked());
        item->trigger();
        QVERIFY(started.Frame()->statusBar()->isVisible());
        QVERIFY(item->isChecked());
        started.Frame()->Action(cmd::kViewToolBar)->trigger();  // no tool bar: nothing changes
        QVERIFY(started.Frame()->statusBar()->isVisible());
    }

    void recentFilesAreWrittenAndReadBack() {
        const std::string first = MakePlainBmp("recent1.bmp", 8, 8, Qt::red);
        const std::string second = MakePlainBmp("recent2.bmp", 8, 8, Qt::blue);
        {
            // The inner scope ends the first application before the profile is read, so the checks
            // below see what a finished session leaves behind.
            MessageRecorder recorder;
            StartedApp started;
            QVERIFY(OpenFile(started, first));
            QVERIFY(OpenFile(started, second));
        }
        QSettings profile;
        // The newest file comes first: `second` was opened last and is therefore File1.
        QCOMPARE(profile.value("Recent File List/File1").toString(),
                 QString::fromStdString(second));
        QCOMPARE(profile.value("Recent File List/File2").toString(), QString::fromStdString(first));

        StartedApp restarted;
        QCOMPARE(restarted.app.RecentFiles().Paths(),
                 QStringList({QString::fromStdString(second), QString::fromStdString(first)}));
        // Skips the open command and the separator and takes the two recent entries. Their text
        // has a numbered mnemonic and a shortened folder.
        QCOMPARE(MenuTexts(restarted.Frame()->menuBar()->actions()[0]->menu()).mid(2, 2),
                 QStringList({"&1 /tmp/.../recent2.bmp", "&2 /tmp/.../recent1.bmp"}));
    }

    void recentEntryThatFailsToOpenStaysInTheList() {
        const std::string kept = MakePlainBmp("kept.bmp", 8, 8, Qt::red);
        const std::string gone = MakePlainBmp("gone.bmp", 8, 8, Qt::red);
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, kept));
        QVERIFY(OpenFile(started, gone));
        // Opening `kept` a second time moves it back to the front, leaving the order kept, gone.
        // The deleted file is thus entry 2, and entry 1 is the document already open.
        QVERIFY(OpenFile(started, kept));
        std::remove(gone.c_str());
        const QStringList before = started.app.RecentFiles().Paths();
        // Entry 1 is already open, so it adds no message; the single message counted below belongs
        // to the deleted file.
        started.Frame()->Action(cmd::kFirstRecentFile)->trigger();  // the placeholder: entry 1
        QMenu* fileMenu = started.Frame()->menuBar()->actions()[0]->menu();
        // Positions 0 and 1 are the open command and a separator, so entry 1 is at 2 and entry 2
        // at 3.
        fileMenu->actions()[3]->trigger();  // entry 2, the deleted file
        QCOMPARE(recorder.messages.size(), size_t(1));
        QCOMPARE(started.app.RecentFiles().Paths(), before);
        QCOMPARE(QSettings().value("Recent File List/File2").toString(),
                 QString::fromStdString(gone));
        // Open, separator, two entries, separator, exit: the failed entry has not been dropped
        // from the menu.
        QCOMPARE(MenuTexts(fileMenu).size(), 6);
    }

    // Qt takes a single ampersand in an action's text as the mark of a mnemonic, so one in a file
    // name must be doubled, while the one before the entry number stays single.
    void ampersandInARecentEntryShowsLiterally() {
        const std::string path = MakePlainBmp("R&D.bmp", 8, 8, Qt::red);
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, path));
        QMenu* fileMenu = started.Frame()->menuBar()->actions()[0]->menu();
        QVERIFY(MenuTexts(fileMenu)[2].startsWith("&1 "));
        QVERIFY(MenuTexts(fileMenu)[2].endsWith("/R&&D.bmp"));
    }

    // Rows of raw file name bytes and the text they must become. Readable characters pass through,
    // while control characters, bytes that are not valid UTF-8 and direction marks turn into
    // visible escapes.
    void visibleFileNames_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << QByteArray("/tmp/图片 1.bmp") << QString("/tmp/图片 1.bmp");
        QTest::newRow("line break") << QByteArray("a\nb\rc") << QString("a\\x0ab\\x0dc");
        QTest::newRow("escape") << QByteArray("\x1b[31m") << QString("\\x1b[31m");
        // 0xC3 opens a two-byte sequence, but "(" cannot continue it, so 0xFF and 0xC3 are escaped
        // singly and the bracket is kept.
        QTest::newRow("invalid UTF-8") << QByteArray(
                                              "a\xff\xc3"
                                              "(")
                                       << QString("a\\xff\\xc3(");
        // UTF-8 forbids this longer spelling of "/", so both bytes are escaped and no slash
        // appears.
        QTest::newRow("overlong") << QByteArray("\xc0\xaf") << QString("\\xc0\\xaf");
        // These two bytes are a valid encoding of U+0085, so the escape names one character and
        // not two bytes.
        QTest::newRow("C1 control") << QByteArray("\xc2\x85") << QString("\\x85");
        // The literal is split because "b" is a hexadecimal digit and would otherwise extend the
        // \xae escape. The three bytes encode U+202E, which would make the rest of the name
        // display from right to left.
        QTest::newRow("direction override") << QByteArray(
                                                   "gpj.\xe2\x80\xae"
                                                   "bmp")
                                            << QString("gpj.\\u202ebmp");
        // Markup is left as it is; keeping it from being interpreted is up to the widget, as the
        // plain text format of the message box does.
        QTest::newRow("markup") << QByteArray("<h1>x</h1>") << QString("<h1>x</h1>");
    }
    void visibleFileNames() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QCOMPARE(VisibleText(bytes), shown);
    }

    // The framework's own texts speak Chinese; the box shows its text as plain text and is wide
    // enough for its whole caption.
    void messageBoxIsPlainChineseAndWholeCaptioned() {
        StartedApp started;
        InspectModal<QMessageBox>(
            [] { AfxMessageBox("<h1>big</h1><img src=\"/nonexistent\">"); },
            [](QMessageBox* box) {
                // In Qt's automatic text format a string like this one would be taken as rich
                // text, with a heading and an image to load.
                QCOMPARE(box->textFormat(), Qt::PlainText);
                QCOMPARE(box->windowTitle(), QString("Glyphoria"));
                QCOMPARE(ButtonTexts(box), QStringList({"确定"}));
                QFont title = box->font();
                title.setBold(true);
                // The box is measured against its caption in bold, and twice that width leaves
                // room for the title bar's own buttons.
                QVERIFY(box->width() > 2 * QFontMetrics(title).horizontalAdvance("Glyphoria"));
            });
        InspectModal<QMessageBox>([] { AfxMessageBox("?", mb::kYesNo); },
                                  [](QMessageBox* box) {
                                      QStringList texts = ButtonTexts(box);
                                      texts.sort();
                                      // Looks for the character inside the joined texts, so
                                      // neither button order nor an added mnemonic matters.
                                      QVERIFY(texts.join(' ').contains("是"));
                                      QVERIFY(texts.join(' ').contains("否"));
                                  });
    }

    void fileDialogsSpeakChinese() {
        StartedApp started;
        CFileDialog open(started.Frame(), {false, "Bmp 文件 (*.bmp)|*.bmp||", "bmp", {}});
        // show() returns at once, unlike exec(), and makes the buttons visible, which
        // ButtonTexts() depends on.
        open.show();
        QVERIFY(ButtonTexts(&open).join(' ').contains("打开"));
        QVERIFY(ButtonTexts(&open).join(' ').contains("取消"));
        CFileDialog save(started.Frame(), {true, "Bmp 文件 (*.bmp)|*.bmp||", "bmp", {}});
        save.show();
        QVERIFY(ButtonTexts(&save).join(' ').contains("保存"));
    }

    void saveDialogRefusesAMissingFolder() {
        StartedApp started;
        MessageRecorder recorder;
        const QString missing = "/nonexistent-folder/sub/out.bmp";
        CFileDialog save(started.Frame(), {true, "Bmp 文件 (*.bmp)|*.bmp||", "bmp", {}});
        save.show();
        // "fileNameEdit" is the object name that Qt's own file dialog gives its name field; the
        // lookup relies on Qt's non-native dialog.
        save.findChild<QLineEdit*>("fileNameEdit")->setText(missing);  // typed by the user
        save.accept();
        QVERIFY(save.isVisible());  // still open for a better name
        // Rejected is also the result of a dialog that has not finished, so this shows that
        // nothing was accepted, and the visibility check shows that the dialog is still open.
        QCOMPARE(save.result(), int(QDialog::Rejected));
        // The message names the missing folder, not the file that was typed.
        QCOMPARE(recorder.Texts(),
                 QStringList({"/nonexistent-folder/sub\n路径不存在。\n请检查路径是否正确。"}));
    }

    // Replacing a file is asked in plain text, the name with visible escapes; No keeps the
    // dialog open, Yes accepts.
    void saveDialogAsksBeforeReplacing() {
        StartedApp started;
        MessageRecorder recorder;
        // The name holds both markup and an escape character: in the question the tags must stay
        // literal and the escape must appear as \x1b.
        const std::string existing = WriteTempFile("<h1>old<img src=x>\x1b.bmp", {'x'});
        CFileDialog save(started.Frame(), {true, "Bmp 文件 (*.bmp)|*.bmp||", "bmp", {}});
        save.show();
        save.findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(existing));
        // The answer is set before accept(), which asks the question while it runs. No comes first
        // because the dialog has to survive it for the second attempt.
        recorder.answer = mb::kIdNo;
        save.accept();
        QVERIFY(save.isVisible());
        recorder.answer = mb::kIdYes;
        save.accept();
        QCOMPARE(save.result(), int(QDialog::Accepted));
        // The same question is expected twice, once for each accept(), and with the bare file name
        // instead of the full path.
        QCOMPARE(recorder.Texts(),
                 QStringList(2, "<h1>old<img src=x>\\x1b.bmp 已存在。\n要替换它吗？"));
        QCOMPARE(recorder.messages[0].type, mb::kYesNo);
    }

    void restoringFromMaximisedGivesTheFittedWindow() {
        StartedApp started;
        CMainFrame* frame = started.Frame();
        QVERIFY(frame->windowState() & Qt::WindowMaximized);
        frame->showNormal();
        // Lets the pending resize and show events arrive before any geometry is read.
        QApplication::processEvents();
        const QRect free = frame->screen()->availableGeometry();
        // frameGeometry() includes the title bar and borders, so the whole window has to fit in
        // the area that panels leave free.
        QVERIFY2(free.contains(frame->frameGeometry()), "the restored window is on screen");
        QVERIFY(frame->size().width() < free.width());
        // The form shows whole: the scroll area needs no scrolling.
        auto* scroller = qobject_cast<QAbstractScrollArea*>(frame->centralWidget());
        // A viewport at least as large as the view in both directions leaves nothing to scroll.
        QVERIFY(scroller->viewport()->width() >= started.View()->width());
        QVERIFY(scroller->viewport()->height() >= started.View()->height());
    }

    // The two pictures differ in width and colour, so caption, source width and shown pixel each
    // tell which one ended up open: the last one dropped.
    void twoDroppedFilesOpenInOrder() {
        const std::string first = MakePlainBmp("drop1.bmp", 10, 10, Qt::red);
        const std::string second = MakePlainBmp("drop2.bmp", 20, 10, Qt::green);
        MessageRecorder recorder;
        StartedApp started;
        DropFiles(started.Frame(), {QString::fromStdString(first), QString::fromStdString(second)});
        // The checks below describe the finished state, so the load has to end first.
        QVERIFY(WaitForLoadEnd());
        QCOMPARE(started.Frame()->windowTitle(), QString("drop2.bmp - Glyphoria"));
        QCOMPARE(started.View()->m_converter.m_srcWidth, 20);
        QCOMPARE(started.app.RecentFiles().Paths().size(), 2);  // both were opened
        QCOMPARE(ShownPixel(0, 0), QColor(Qt::green));
        QVERIFY(recorder.messages.empty());
    }

    void choosingTheOpenFileAgainDoesNotReloadIt() {
        const std::string path = MakePlainBmp("again.bmp", 10, 10, Qt::red);
        MessageRecorder recorder;
        StartedApp started({QString::fromStdString(path)});
        // Mode 2 serves as a marker that survives only if opening the same path leaves the
        // document alone.
        started.View()->m_viewMode = 2;  // a reload would set it back to 0
        QVERIFY(OpenFile(started, path));
        QCOMPARE(started.View()->m_viewMode, 2);
    }

    void commandLineFileIsShown() {
        // Red grows with the column and green with the row, so swapped axes or a flipped picture
        // would change the tested pixel. The largest values, 29 * 8 = 232 and 19 * 12 = 228, stay
        // within a byte.
        const std::string path =
            MakeBmp("cmdline.bmp", 30, 20, [](int r, int c) { return QColor(c * 8, r * 12, 100); });
        MessageRecorder recorder;
        StartedApp started({QString::fromStdString(path)});
        QVERIFY2(recorder.messages.empty(), qPrintable(recorder.Texts().join("; ")));
        QCOMPARE(started.Frame()->windowTitle(), QString("cmdline.bmp - Glyphoria"));
        // Row 19, column 29 is the last pixel of the 30 x 20 picture and must be (232, 228, 100).
        QCOMPARE(ShownPixel(19, 29), QColor(29 * 8, 19 * 12, 100));
        QVERIFY(IsEnabled(ctl::kGo));
        QVERIFY(IsChecked(ctl::kShowLoaded));
    }

    // A file that cannot be read gives exactly one message, and the application stays in its
    // untitled state with the conversion button disabled.
    void badCommandLineFileShowsTheMessageAndTheProgramRunsOn() {
        const std::string path = WriteTempFile("not-a-picture.bmp", {'h', 'e', 'l', 'l', 'o'});
        MessageRecorder recorder;
        StartedApp started({QString::fromStdString(path)});
        QCOMPARE(recorder.Texts(), QStringList({"文件读取错误或bmp文件过大!"}));
        QVERIFY(started.Frame()->isVisible());
        QCOMPARE(started.Frame()->windowTitle(), QString("无标题 - Glyphoria"));
        QVERIFY(!IsEnabled(ctl::kGo));
    }

    void missingFileGivesAMessageNamingIt() {
        // The recorder is created before the application, so messages from start-up would be
        // caught too and would break the exact comparison below.
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(!started.app.OpenDocumentFile("/nonexistent/picture.bmp"));
        QCOMPARE(recorder.Texts(), QStringList({"无法打开文件“/nonexistent/picture.bmp”。"}));
        QCOMPARE(started.Frame()->windowTitle(), QString("无标题 - Glyphoria"));
    }
};

}  // namespace glyphoria

// Supplies main() with an application object and runs the slots in the order they are declared.
// The generated .moc file is included after the class because Q_OBJECT is used in a source file,
// not a header.
QTEST_MAIN(glyphoria::AppShellTest)
#include "app_shell_test.moc"

// The application shell: start-up, caption, status line, menus, About box, recent files,
// dropped files and a file named on the command line.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDropEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "res/ui/menu_table.h"
#include "tests/bmp_fixture.h"
#include "tests/ui/ui_test_support.h"
#include "ui/glyphoria_doc.h"
#include "ui/glyphoria_view.h"
#include "ui/main_frame.h"

namespace {

QStringList MenuTexts(QMenu* menu) {
    QStringList texts;
    for (QAction* action : menu->actions())
        if (action->isVisible()) texts << (action->isSeparator() ? "-" : action->text());
    return texts;
}

void Drop(CMainFrame* frame, const QStringList& files) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& file : files) urls << QUrl::fromLocalFile(file);
    data.setUrls(urls);
    const QPoint point = frame->rect().center();
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &enter);
    QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &drop);
}

}  // namespace

class AppShellTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { UseTemporaryProfile(); }
    void init() { QSettings().clear(); }

    void startWithoutArguments() {
        StartedApp started;
        CMainFrame* frame = started.Frame();
        QCOMPARE(frame->windowTitle(), QString("无标题 - Glyphoria"));
        QVERIFY(frame->windowState() & Qt::WindowMaximized);
        QCOMPARE(frame->MessageText(), QString("就绪"));
        QCOMPARE(started.View()->m_viewMode, -1);

        const QList<QAction*> menus = frame->menuBar()->actions();
        QCOMPARE(menus.size(), 3);
        QCOMPARE(menus[0]->text(), QString("文件(&F)"));
        QCOMPARE(MenuTexts(menus[0]->menu()),
                 QStringList({"打开(&O)...\tCtrl+O", "-", "最近文件", "-", "退出(&X)"}));
        QVERIFY(!frame->Action(cmd::kFirstRecentFile)->isEnabled());
        QCOMPARE(menus[1]->text(), QString("查看(&V)"));
        QCOMPARE(MenuTexts(menus[1]->menu()),
                 QStringList({"工具栏(&T)", "状态栏(&S)", "-", "感知配色"}));
        QCOMPARE(menus[2]->text(), QString("帮助(&H)"));
        QCOMPARE(MenuTexts(menus[2]->menu()), QStringList({"关于 Glyphoria(&A)..."}));
    }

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
        action->showStatusText(started.Frame());
        QCOMPARE(started.Frame()->MessageText(), prompt);
        QStatusTipEvent leave{QString()};
        QApplication::sendEvent(started.Frame(), &leave);
        QCOMPARE(started.Frame()->MessageText(), QString("就绪"));
    }

    void aboutBoxShowsVersionAndClosesWithOk() {
        StartedApp started;
        QString caption;
        QStringList labels;
        QTimer::singleShot(0, [&] {
            auto* about = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(about);
            caption = about->windowTitle();
            for (QLabel* label : about->findChildren<QLabel*>()) labels << label->text();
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
            MessageRecorder recorder;
            StartedApp started;
            QVERIFY(started.app.OpenDocumentFile(QString::fromStdString(first)));
            QVERIFY(started.app.OpenDocumentFile(QString::fromStdString(second)));
        }
        QSettings profile;
        QCOMPARE(profile.value("Recent File List/File1").toString(),
                 QString::fromStdString(second));
        QCOMPARE(profile.value("Recent File List/File2").toString(), QString::fromStdString(first));

        StartedApp restarted;
        QCOMPARE(restarted.app.RecentFiles().Paths(),
                 QStringList({QString::fromStdString(second), QString::fromStdString(first)}));
        QCOMPARE(MenuTexts(restarted.Frame()->menuBar()->actions()[0]->menu()).mid(2, 2),
                 QStringList({"&1 /tmp/.../recent2.bmp", "&2 /tmp/.../recent1.bmp"}));
    }

    void twoDroppedFilesOpenInOrder() {
        const std::string first = MakePlainBmp("drop1.bmp", 10, 10, Qt::red);
        const std::string second = MakePlainBmp("drop2.bmp", 20, 10, Qt::green);
        MessageRecorder recorder;
        StartedApp started;
        Drop(started.Frame(), {QString::fromStdString(first), QString::fromStdString(second)});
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
        started.View()->m_viewMode = 2;  // a reload would set it back to 0
        QVERIFY(started.app.OpenDocumentFile(QString::fromStdString(path)));
        QCOMPARE(started.View()->m_viewMode, 2);
    }

    void commandLineFileIsShown() {
        const std::string path =
            MakeBmp("cmdline.bmp", 30, 20, [](int r, int c) { return QColor(c * 8, r * 12, 100); });
        MessageRecorder recorder;
        StartedApp started({QString::fromStdString(path)});
        QVERIFY2(recorder.messages.empty(), qPrintable(recorder.Texts().join("; ")));
        QCOMPARE(started.Frame()->windowTitle(), QString("cmdline.bmp - Glyphoria"));
        QCOMPARE(ShownPixel(19, 29), QColor(29 * 8, 19 * 12, 100));
        QVERIFY(IsEnabled(1024));
        QVERIFY(IsChecked(1003));
    }

    void badCommandLineFileShowsTheMessageAndTheProgramRunsOn() {
        const std::string path = WriteTempFile("not-a-picture.bmp", {'h', 'e', 'l', 'l', 'o'});
        MessageRecorder recorder;
        StartedApp started({QString::fromStdString(path)});
        QCOMPARE(recorder.Texts(), QStringList({"文件读取错误或bmp文件过大!"}));
        QVERIFY(started.Frame()->isVisible());
        QCOMPARE(started.Frame()->windowTitle(), QString("无标题 - Glyphoria"));
        QVERIFY(!IsEnabled(1024));
    }

    void missingFileGivesAMessageNamingIt() {
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(!started.app.OpenDocumentFile("/nonexistent/picture.bmp"));
        QCOMPARE(recorder.Texts(), QStringList({"无法打开文件“/nonexistent/picture.bmp”。"}));
        QCOMPARE(started.Frame()->windowTitle(), QString("无标题 - Glyphoria"));
    }
};

QTEST_MAIN(AppShellTest)
#include "app_shell_test.moc"

// Opening a picture decodes it on a thread of its own, as GO converts: every way of opening
// returns to the window with the picture on its way, the controls that reach the converter wait
// for it, and the view takes the picture when it arrives.
#include <QAction>
#include <QGuiApplication>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <memory>

#include "res/ui/menu_table.h"
#include "tests/support/bmp_fixture.h"
#include "tests/ui/ui_test_support.h"
#include "ui/glyphoria_view.h"
#include "ui/main_frame.h"
#include "ui/platform/message_box.h"

namespace glyphoria {

namespace {

void Touch(const std::string& path, int secondsLater) {
    const auto time = std::filesystem::last_write_time(path);
    std::filesystem::last_write_time(path, time + std::chrono::seconds(secondsLater));
}

// A name of this test row's own, so that no row meets the files of another.
std::string RowFile(const char* name) {
    return std::string(QTest::currentDataTag()) + "-" + name;
}

}  // namespace

class LoadingThreadTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { UseTemporaryProfile(); }
    void cleanup() { AnswerFileDialogs(QString()); }

    // A red picture is open; each way then opens a blue one of another width (the change watch
    // reloads the red file, which another program made blue).
    void everyWayOfOpeningLoadsWhileTheWindowGoesOn_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QStringList>("messages");
        const QString question = "Bmp图被别的程序改动过了，要更新吗？";
        QTest::newRow("Open button") << "button" << QStringList();
        QTest::newRow("File Open") << "menu" << QStringList();
        QTest::newRow("recent file") << "recent" << QStringList();
        QTest::newRow("drop") << "drop" << QStringList();
        QTest::newRow("change watch") << "watch" << QStringList{question};
    }
    void everyWayOfOpeningLoadsWhileTheWindowGoesOn() {
        QFETCH(QString, way);
        QFETCH(QStringList, messages);
        const std::string red = MakePlainBmp(RowFile("red.bmp"), 20, 14, Qt::red);
        const std::string blue = MakePlainBmp(RowFile("blue.bmp"), 28, 14, Qt::blue);
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, blue));
        QVERIFY(OpenFile(started, red));  // the recent files: red, then blue
        const QString blueName = QString::fromStdString(blue);

        if (way == "button" || way == "menu") AnswerFileDialogs(blueName);
        if (way == "button") Click(ctl::kOpen);
        if (way == "menu") started.Frame()->Action(cmd::kFileOpen)->trigger();
        if (way == "recent") started.app.OnOpenRecentFile(1);
        if (way == "drop") DropFiles(started.Frame(), {blueName});
        if (way == "watch") {
            MakePlainBmp(RowFile("red.bmp"), 28, 14, Qt::blue);
            Touch(red, 5);
            SwitchBackTo(started.Frame());
        }
        // Back on the window's thread with the picture on its way: the red one still shows.
        QVERIFY(g_view->IsLoading());
        QCOMPARE(HeldControlsNotInState(started.Frame(), false), QStringList());
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(ShownPixel(0, 0), QColor(Qt::red));
        QCOMPARE(g_view->m_converter.m_srcWidth, 20);

        QVERIFY(WaitForLoadEnd());
        QCOMPARE(ShownPixel(0, 0), QColor(Qt::blue));
        QCOMPARE(g_view->m_converter.m_srcWidth, 28);
        QCOMPARE(g_view->m_viewMode, 0);
        QVERIFY(IsChecked(ctl::kShowLoaded));
        QVERIFY(IsEnabled(ctl::kGo) && IsEnabled(ctl::kShowGrid));
        QVERIFY(!IsEnabled(ctl::kShowAscii) && !IsEnabled(ctl::kCopy));
        QVERIFY(started.Frame()->Action(cmd::kFileOpen)->isEnabled());
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(recorder.Texts(), messages);
    }

    // The message of a refused picture comes once the load has ended: no wait cursor, the
    // controls given back; the picture, path and controls of before stay.
    void aRefusedPicturesMessageComesAfterTheLoad() {
        const std::string good = MakePlainBmp("kept.bmp", 14, 14, Qt::red);
        const std::string bad = WriteTempFile("refused.bmp", {'B', 'M', 0});
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, good));
        bool busyAtMessage = true;
        SetMessageBoxHook([&](const QString& text, unsigned) {
            recorder.messages.push_back({text, 0});
            busyAtMessage = g_view->IsLoading() || QGuiApplication::overrideCursor() != nullptr ||
                            !IsEnabled(ctl::kOpen);
            return mb::kIdOk;
        });
        QVERIFY(!OpenFile(started, bad));
        SetMessageBoxHook(nullptr);
        QCOMPARE(recorder.Texts(), QStringList({"文件读取错误或bmp文件过大!"}));
        QVERIFY(!busyAtMessage);
        QCOMPARE(g_view->m_path, good);
        QCOMPARE(ShownPixel(0, 0), QColor(Qt::red));
        QVERIFY(IsEnabled(ctl::kGo));
    }

    // While a picture loads no other file is opened, and the watch on the file open before waits
    // for the end: it then watches the file the load leaves open.
    void theChangeWatchWaitsForTheLoadsEnd_data() {
        QTest::addColumn<bool>("loads");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("the new picture loads") << true << QStringList();
        QTest::newRow("the new picture is refused")
            << false
            << QStringList({"文件读取错误或bmp文件过大!", "Bmp图被别的程序改动过了，要更新吗？"});
    }
    void theChangeWatchWaitsForTheLoadsEnd() {
        QFETCH(bool, loads);
        QFETCH(QStringList, messages);
        const std::string watched = MakePlainBmp(RowFile("watched.bmp"), 14, 14, Qt::red);
        const std::string next = loads ? MakePlainBmp(RowFile("next.bmp"), 14, 14, Qt::blue)
                                       : WriteTempFile(RowFile("next.bmp"), {'B', 'M', 0});
        const std::string other = MakePlainBmp(RowFile("other.bmp"), 14, 14, Qt::green);
        MessageRecorder recorder;
        recorder.answer = mb::kIdNo;
        StartedApp started;
        QVERIFY(OpenFile(started, watched));
        QVERIFY(started.app.OpenDocumentFile(QString::fromStdString(next)));
        QVERIFY(!started.app.OpenDocumentFile(QString::fromStdString(other)));
        Touch(watched, 5);
        SwitchBackTo(started.Frame());
        QVERIFY(recorder.messages.empty());

        QVERIFY(WaitForLoadEnd());
        QCOMPARE(recorder.Texts(), messages);
        QCOMPARE(g_view->m_path, loads ? next : watched);
    }

    // Closing the window while a picture loads waits for the decoding thread; its picture is
    // dropped and nothing is said.
    void closingDuringALoadWaitsForIt() {
        const std::string picture = MakePlainBmp("closing.bmp", 800, 600, Qt::blue);
        MessageRecorder recorder;
        auto started = std::make_unique<StartedApp>();
        QVERIFY(started->app.OpenDocumentFile(QString::fromStdString(picture)));
        QVERIFY(g_view->IsLoading());
        started->Frame()->close();
        started.reset();
        QVERIFY(recorder.messages.empty());
    }
};

}  // namespace glyphoria

QTEST_MAIN(glyphoria::LoadingThreadTest)
#include "loading_thread_test.moc"

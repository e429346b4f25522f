// GO converts on a thread of its own: the window keeps handling events, the controls that reach
// the converter wait for the end, and the results are those of a conversion on the window's
// thread.
#include <QGuiApplication>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>

#include "engine/converter.h"
#include "picture/picture_loader.h"
#include "res/font_block.h"
#include "tests/ui/ui_test_support.h"
#include "ui/glyphoria_view.h"
#include "ui/main_frame.h"
#include "ui/platform/message_box.h"

namespace glyphoria {

namespace {

QColor Stripes(int row, int column) {
    return QColor(column * 9 % 256, row * 7 % 256, 160);
}

constexpr int kBands = 4;  // of the 56-pixel-high test picture at the form's rates

const QList<int> kAllColors{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// Holds GO's conversion at its first band until released. The sink installed here passes every
// text on to the view's own status path, then waits for the release; it is the converter's only
// tie to the test, so the product has no special path for it.
class HeldConversion {
  public:
    explicit HeldConversion(CGlyphoriaView* view) : m_gate(std::make_shared<Gate>()) {
        view->m_converter.SetStatusSink([view, gate = m_gate](const char* text) {
            view->ShowConverterStatus(text);
            gate->Wait();
        });
    }
    ~HeldConversion() { Release(); }
    HeldConversion(const HeldConversion&) = delete;
    HeldConversion& operator=(const HeldConversion&) = delete;

    void Release() { m_gate->Open(); }

  private:
    // Shared with the sink, which may outlive this object on a failed test.
    struct Gate {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;

        void Wait() {
            std::unique_lock lock(mutex);
            opened.wait(lock, [this] { return open; });
        }
        void Open() {
            {
                const std::lock_guard lock(mutex);
                open = true;
            }
            opened.notify_all();
        }
    };
    std::shared_ptr<Gate> m_gate;
};

}  // namespace

class ConversionThreadTest : public QObject {
    Q_OBJECT

    std::string m_picture;

    // Opens the test picture and waits until the held conversion's first band text shows.
    static bool StartHeldGo(StartedApp& started, const std::string& picture) {
        if (!OpenFile(started, picture)) return false;
        Click(ctl::kGo);
        return g_view->IsConverting() &&
               QTest::qWaitFor([&] { return started.Frame()->MessageText() == "y:1/4"; },
                               kWaitBoundMilliseconds);
    }

  private slots:
    void initTestCase() {
        UseTemporaryProfile();
        m_picture = MakeBmp("thread.bmp", 42, 14 * kBands, Stripes);
    }

    void windowHandlesEventsWhileTheConversionRuns() {
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, m_picture));
        const QColor loaded = ShownPixel(3, 5);
        QCOMPARE(loaded, Stripes(3, 5));
        HeldConversion held(started.View());
        Click(ctl::kGo);
        QVERIFY(g_view->IsConverting());
        // The conversion waits at its first band: the window's thread shows that band's text,
        // runs a timer and repaints the picture area, which keeps the loaded picture.
        QTRY_COMPARE_WITH_TIMEOUT(started.Frame()->MessageText(), QString("y:1/4"),
                                  kWaitBoundMilliseconds);
        bool timerRan = false;
        QTimer::singleShot(0, started.Frame(), [&timerRan] { timerRan = true; });
        QTRY_VERIFY_WITH_TIMEOUT(timerRan, kWaitBoundMilliseconds);
        QCOMPARE(ShownPixel(3, 5), loaded);
        QVERIFY(g_view->IsConverting());
        QCOMPARE(g_view->m_viewMode, 0);

        held.Release();
        QVERIFY(WaitForConversionEnd());
        QCOMPARE(started.Frame()->MessageText(), QString("y:4/4"));
        QCOMPARE(g_view->m_viewMode, 2);
        QVERIFY(IsChecked(ctl::kShowAscii));
        QCOMPARE(started.Frame()->ArtSizeText(), QString("6×4"));
        QVERIFY(recorder.messages.empty());
    }

    void controlsThatReachTheConverterWaitForTheEnd() {
        MessageRecorder recorder;
        StartedApp started;
        HeldConversion held(started.View());
        QVERIFY(StartHeldGo(started, m_picture));
        QCOMPARE(RecentFileActions(started.Frame()).size(), 1);
        QCOMPARE(HeldControlsNotInState(started.Frame(), false), QStringList());
        QVERIFY(QGuiApplication::overrideCursor());  // the wait cursor
        // What the disabled controls cannot reach is refused too: opening a file, and the watch
        // on the loaded file, which waits for the end.
        const std::string other = MakePlainBmp("other.bmp", 14, 14, Qt::red);
        QVERIFY(!started.app.OpenDocumentFile(QString::fromStdString(other)));
        std::filesystem::last_write_time(
            m_picture, std::filesystem::last_write_time(m_picture) + std::chrono::seconds(5));
        recorder.answer = mb::kIdNo;
        SwitchBackTo(started.Frame());
        QVERIFY(recorder.messages.empty());

        held.Release();
        QVERIFY(WaitForConversionEnd());
        QCOMPARE(HeldControlsNotInState(started.Frame(), true), QStringList());
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(recorder.Texts(), QStringList{"Bmp图被别的程序改动过了，要更新吗？"});
        QCOMPARE(g_view->m_converter.m_srcWidth, 42);  // the other picture was not opened
    }

    void resultsAndTextsAreThoseOfAConversionOnTheWindowsThread() {
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, m_picture));
        SetColors(kAllColors);
        // The status line as it reads after each text, read on the window's thread in turn.
        QStringList shown;
        CGlyphoriaView* view = started.View();
        view->m_converter.SetStatusSink([view, &shown](const char* text) {
            view->ShowConverterStatus(text);
            QMetaObject::invokeMethod(
                view, [&shown] { shown << g_app->MainFrame()->MessageText(); },
                Qt::QueuedConnection);
        });
        QVERIFY(ClickGo());
        QVERIFY(recorder.messages.empty());

        CConverter reference;
        reference.Initialize(BuiltInFontBlock());
        QStringList sent;
        reference.SetStatusSink([&sent](const char* text) { sent << text; });
        std::array<int, 16> colors{};
        colors.fill(1);
        reference.SetSettings(1.0, 1.0, 0, 0, colors.data());
        reference.ParseCharset(reference.GetPresetText(2).c_str());
        QVERIFY(LoadDecodedPicture(reference, DecodePicture(PictureSource::File(m_picture))));
        QTemporaryDir folder;
        const std::string ans = folder.filePath("ascii.ans").toStdString();
        const std::string bmp = folder.filePath("ascii.bmp").toStdString();
        QVERIFY(reference.Run(ans, bmp));

        QCOMPARE(sent, QStringList({"y:1/4", "y:2/4", "y:3/4", "y:4/4"}));
        // The status line shows the texts in their order, some skipped when they come quicker
        // than it repaints, and always the last.
        // (Until the first band's text shows, the line may still read what it read before GO.)
        const QStringList bands = shown.filter(QRegularExpression("^y:"));
        QCOMPARE(shown.mid(shown.size() - bands.size()), bands);
        for (int i = 0; i < bands.size(); ++i) {
            QVERIFY2(sent.contains(bands[i]), qPrintable(bands[i]));
            if (i > 0) QVERIFY(sent.indexOf(bands[i - 1]) <= sent.indexOf(bands[i]));
        }
        QCOMPARE(started.Frame()->MessageText(), QString("y:4/4"));
        QCOMPARE(FileBytes(WorkingFile("ascii.ans")), FileBytes(ans));
        QCOMPARE(FileBytes(WorkingFile("ascii.bmp")), FileBytes(bmp));
    }

    void closingDuringAConversionWaitsForIt() {
        MessageRecorder recorder;
        auto started = std::make_unique<StartedApp>();
        QVERIFY(OpenFile(*started, m_picture));
        QVERIFY(ClickGo());
        const QByteArray ans = FileBytes(WorkingFile("ascii.ans"));
        const QByteArray bmp = FileBytes(WorkingFile("ascii.bmp"));
        for (const char* name : {"ascii.ans", "ascii.bmp"})
            std::filesystem::remove(WorkingFile(name));

        HeldConversion held(started->View());
        QVERIFY(StartHeldGo(*started, m_picture));  // the picture already open stays
        started->Frame()->close();
        // The conversion goes on only once the window is being destroyed (its status line goes
        // before the form), so the destruction meets a running conversion.
        QObject::connect(started->Frame()->statusBar(), &QObject::destroyed,
                         [&held] { held.Release(); });
        started.reset();
        QVERIFY(recorder.messages.empty());
        QCOMPARE(FileBytes(WorkingFile("ascii.ans")), ans);
        QCOMPARE(FileBytes(WorkingFile("ascii.bmp")), bmp);
    }
};

}  // namespace glyphoria

QTEST_MAIN(glyphoria::ConversionThreadTest)
#include "conversion_thread_test.moc"

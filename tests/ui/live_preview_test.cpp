// The live preview (a worker with a converter of its own, the newest request winning, no file
// written) and the results a window keeps of its own GO.
#include "ui/live_preview.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "engine/converter.h"
#include "res/font_block.h"
#include "res/ui/menu_table.h"
#include "tests/ui/ui_test_support.h"
#include "ui/glyphoria_view.h"
#include "ui/main_frame.h"
#include "ui/status_throttle.h"

namespace glyphoria {

namespace {

QColor Stripes(int row, int column) {
    return QColor(column * 9 % 256, row * 7 % 256, 160);
}

const QList<int> kAllColors{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

void RemoveWorkingFiles() {
    for (const char* name : {"ascii.ans", "ascii.bmp"}) std::filesystem::remove(WorkingFile(name));
}

bool WorkingFilesExist() {
    return std::filesystem::exists(WorkingFile("ascii.ans")) ||
           std::filesystem::exists(WorkingFile("ascii.bmp"));
}

QAction* MenuAction(StartedApp& started, int id) {
    return started.Frame()->Action(id);
}

// A picture as the preview takes it, of one colour.
std::shared_ptr<const PreviewSource> PlainSource(int width, int height, std::uint8_t red) {
    auto source = std::make_shared<PreviewSource>();
    source->width = width;
    source->height = height;
    source->rgb.assign(std::size_t(width) * height * 3, 0);
    for (std::size_t i = 0; i < source->rgb.size(); i += 3) source->rgb[i] = red;
    return source;
}

PreviewRequest RequestAt(double rate, std::shared_ptr<const PreviewSource> source) {
    PreviewRequest request;
    request.source = std::move(source);
    request.settings.xRate = rate;
    request.settings.yRate = rate;
    request.settings.colorEnabled.fill(1);
    request.settings.charsetGbk = PresetText(3);
    return request;
}

// The art of a converter made the usual way, to compare the preview's with.
QImage ReferenceArt(const std::string& picture, double rate, const std::array<int, 16>& colors) {
    CConverter reference;
    reference.Initialize(BuiltInFontBlock());
    reference.SetSettings(rate, rate, 0, 0, colors.data());
    reference.ParseCharset(reference.GetPresetText(2).c_str());
    if (!reference.LoadPicture(picture) || !reference.Scale() || !reference.ConvertBands())
        return {};
    return RasterImage(reference.DrawnArt(), reference.m_artWidth, reference.m_artHeight);
}

}  // namespace

class LivePreviewTest : public QObject {
    Q_OBJECT

    std::string m_picture;

  private slots:
    void initTestCase() {
        UseTemporaryProfile();
        m_picture = MakeBmp("preview.bmp", 84, 56, Stripes);
    }
    void cleanup() { AnswerFileDialogs(QString()); }

    // Two requests in a row: the first never reaches the window, whether it was replaced
    // waiting or dropped when its result came; the second does, with its own settings.
    void aNewerRequestCancelsAnOlderOne() {
        std::vector<PreviewResult> delivered;
        CLivePreview preview([&delivered](const PreviewResult& r) { delivered.push_back(r); });
        const auto source = PlainSource(70, 28, 200);
        const int first = preview.Request(RequestAt(1.0, source));
        const int second = preview.Request(RequestAt(2.0, source));
        QVERIFY(second > first);
        QTRY_COMPARE_WITH_TIMEOUT(int(delivered.size()) + preview.CancelledCount(), 2,
                                  kWaitBoundMilliseconds);
        QCOMPARE(int(delivered.size()), 1);
        QCOMPARE(preview.CancelledCount(), 1);
        QCOMPARE(delivered[0].generation, second);
        QVERIFY(delivered[0].converted);
        QCOMPARE(delivered[0].art.size(), QSize(140, 56));  // the second request's rate 2
        QCOMPARE(delivered[0].columns, 20);
        QCOMPARE(delivered[0].rows, 4);
    }

    void cancellingAllDeliversNothing() {
        int delivered = 0;
        CLivePreview preview([&delivered](const PreviewResult&) { ++delivered; });
        preview.Request(RequestAt(1.0, PlainSource(70, 28, 10)));
        preview.CancelAll();
        QTRY_COMPARE_WITH_TIMEOUT(preview.CancelledCount(), 1, kWaitBoundMilliseconds);
        QCOMPARE(delivered, 0);
    }

    void unusableColoursOrNoPictureGiveNothingToShow() {
        std::vector<PreviewResult> delivered;
        CLivePreview preview([&delivered](const PreviewResult& r) { delivered.push_back(r); });
        PreviewRequest oneColour = RequestAt(1.0, PlainSource(70, 28, 10));
        oneColour.settings.colorEnabled = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        preview.Request(oneColour);
        QTRY_COMPARE_WITH_TIMEOUT(int(delivered.size()), 1, kWaitBoundMilliseconds);
        QVERIFY(!delivered[0].converted);
        preview.Request(RequestAt(1.0, nullptr));
        QTRY_COMPARE_WITH_TIMEOUT(int(delivered.size()), 2, kWaitBoundMilliseconds);
        QVERIFY(!delivered[1].converted);
    }

    void previewIsOffAtStartAndChangesNothingThen() {
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(!MenuAction(started, cmd::kViewLivePreview)->isChecked());
        QVERIFY(OpenFile(started, m_picture));
        TypeInto(ctl::kXRate, "0.5");
        QCoreApplication::processEvents();
        QVERIFY(!g_view->LivePreview());
        QVERIFY(!g_view->PreviewShown());
        QCOMPARE(ShownPixel(3, 5), Stripes(3, 5));  // still the loaded picture
    }

    // Each edit shows the art of the form as it stands, made as GO would make it, and writes
    // no file; the art-size pane says it is a preview until GO writes the files.
    void editsShowTheArtWithoutWritingFiles() {
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, m_picture));
        RemoveWorkingFiles();
        MenuAction(started, cmd::kViewLivePreview)->trigger();
        QVERIFY(g_view->LivePreview());
        QTRY_VERIFY_WITH_TIMEOUT(g_view->PreviewShown(), kWaitBoundMilliseconds);

        SetColors(kAllColors);
        TypeInto(ctl::kXRate, "2");
        TypeInto(ctl::kYRate, "2");
        const int newest = g_view->Preview()->NewestGeneration();
        QTRY_COMPARE_WITH_TIMEOUT(g_view->ShownPreview().generation, newest,
                                  kWaitBoundMilliseconds);
        std::array<int, 16> all{};
        all.fill(1);
        const QImage expected = ReferenceArt(m_picture, 2.0, all);
        QCOMPARE(g_view->ShownPreview().art, expected);
        QCOMPARE(ShownPixel(20, 30), expected.pixelColor(30, 20));
        QCOMPARE(started.Frame()->ArtSizeText(), QString("预览 24×8（未写入文件）"));
        QVERIFY(!WorkingFilesExist());
        QVERIFY(recorder.messages.empty());

        // GO writes the files and its art replaces the preview.
        QVERIFY(ClickGo());
        QVERIFY(!g_view->PreviewShown());
        QVERIFY(WorkingFilesExist());
        QCOMPARE(started.Frame()->ArtSizeText(), QString("24×8"));
    }

    // A box on its way to a number ("0." before "0.5") keeps the last preview and asks nothing.
    void aValueBeingTypedKeepsTheLastPreviewSilently() {
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, m_picture));
        MenuAction(started, cmd::kViewLivePreview)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(g_view->PreviewShown(), kWaitBoundMilliseconds);
        const int before = g_view->Preview()->NewestGeneration();
        TypeInto(ctl::kXRate, "-");
        QCOMPARE(g_view->Preview()->NewestGeneration(), before);
        QVERIFY(g_view->PreviewShown());
        QVERIFY(recorder.messages.empty());
    }

    void turningThePreviewOffShowsTheChosenViewAgain() {
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, m_picture));
        QAction* live = MenuAction(started, cmd::kViewLivePreview);
        live->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(g_view->PreviewShown(), kWaitBoundMilliseconds);
        live->trigger();
        QVERIFY(!g_view->LivePreview());
        QVERIFY(!g_view->PreviewShown());
        QCOMPARE(ShownPixel(3, 5), Stripes(3, 5));
        QCOMPARE(started.Frame()->ArtSizeText(), QString());
    }

    // Status texts: at most one shown per interval, the last one always.
    void statusTextsAreThrottledAndTheLastAlwaysShows() {
        std::int64_t now = 1000;
        QStringList shown;
        CStatusThrottle throttle([&shown](const QString& text) { shown << text; },
                                 [&now] { return now; });
        throttle.Post("y:1/4");
        now += 10;
        throttle.Post("y:2/4");
        now += 10;
        throttle.Post("y:3/4");
        QCOMPARE(shown, QStringList({"y:1/4"}));
        QVERIFY(throttle.HasKeptText());
        throttle.Flush();
        QCOMPARE(shown, QStringList({"y:1/4", "y:3/4"}));
        now += CStatusThrottle::kIntervalMilliseconds;
        throttle.Post("y:4/4");
        QCOMPARE(shown, QStringList({"y:1/4", "y:3/4", "y:4/4"}));
        throttle.Flush();  // nothing kept: nothing more
        QCOMPARE(shown.size(), 3);
    }

    void aKeptStatusTextShowsOnceTheIntervalIsOver() {
        QStringList shown;
        CStatusThrottle throttle([&shown](const QString& text) { shown << text; });
        throttle.Post("first");
        throttle.Post("second");  // far within the interval on any machine
        QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 2, kWaitBoundMilliseconds);
        QCOMPARE(shown.last(), QString("second"));
    }

    // Another window's GO writes the same working files: COPY, Fterm COPY and both Save
    // commands still hand over this window's own result, byte for byte what its GO wrote.
    void exportsUseThisWindowsOwnResult() {
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, m_picture));
        QVERIFY(ClickGo());
        const QByteArray ans = FileBytes(WorkingFile("ascii.ans"));
        const QByteArray bmp = FileBytes(WorkingFile("ascii.bmp"));
        QVERIFY(ans.contains("\x1b\x1b["));
        QCOMPARE(QByteArray::fromStdString(g_view->LastResult().ansBytes), ans);
        QCOMPARE(QByteArray::fromStdString(g_view->LastResult().bmpBytes), bmp);

        // The other window's results.
        std::filesystem::remove(WorkingFile("ascii.ans"));
        std::filesystem::create_directory(WorkingFile("ascii.ans"));
        {
            QFile other(QString::fromStdString(WorkingFile("ascii.bmp")));
            QVERIFY(other.open(QIODevice::WriteOnly | QIODevice::Truncate));
            other.write("BM other window");
        }
        Click(ctl::kCopy);
        QCOMPARE(QApplication::clipboard()->mimeData()->data("text/plain;charset=GBK"), ans);
        Click(ctl::kFtermCopy);
        QByteArray collapsed = ans;
        collapsed.replace("\x1b\x1b", "\x1b");
        QCOMPARE(QApplication::clipboard()->mimeData()->data("text/plain;charset=GBK"), collapsed);

        QTemporaryDir saved;
        AnswerFileDialogs(saved.filePath("mine.ans"));
        Click(ctl::kSaveAscii);
        QCOMPARE(FileBytes(saved.filePath("mine.ans").toStdString()), ans);
        AnswerFileDialogs(saved.filePath("mine.bmp"));
        Click(ctl::kSaveBmp);
        QCOMPARE(FileBytes(saved.filePath("mine.bmp").toStdString()), bmp);
        QVERIFY(recorder.messages.empty());
        std::filesystem::remove(WorkingFile("ascii.ans"));
    }
};

}  // namespace glyphoria

QTEST_MAIN(glyphoria::LivePreviewTest)
#include "live_preview_test.moc"

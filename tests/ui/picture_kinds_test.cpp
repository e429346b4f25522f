// The desktop program with pictures beyond plain BMP files: a JPEG from the open dialog and by
// drop, the fit in the status line, the dialog's filters, the change watch for a PNG.
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <filesystem>

#include "tests/support/bmp_fixture.h"
#include "tests/support/run_program.h"
#include "tests/ui/ui_test_support.h"
#include "ui/glyphoria_view.h"
#include "ui/main_frame.h"

namespace glyphoria {

namespace {

// A picture made by ImageMagick: `size` like "1600x1200", a gradient between two colours.
std::string MakePicture(const std::string& name, const std::string& size,
                        const std::string& colors) {
    // The empty file only fixes the path. ImageMagick then overwrites it and takes the output
    // format from the extension of `name`, so "x.jpg" gives a JPEG and "x.png" a PNG.
    const std::string path = WriteTempFile(name, {});
    const ProgramResult made = RunProgram({"convert", "-size", size, "gradient:" + colors, path});
    // A failed conversion gives an empty path, which the calling test can check itself.
    return made.exitCode == 0 ? path : std::string();
}

// Sends the two events straight to `target`, enter before drop, aimed at its centre. Both are
// handled before sendEvent returns, so `data` can live on the stack. A failed QVERIFY here leaves
// only this helper: the drop is not sent, but the calling test runs on.
void Drop(QWidget* target, const std::string& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

}  // namespace

// Each test declares its recorder before its StartedApp, so the recorder is there before the
// program starts and outlives it.
class PictureKindsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { UseTemporaryProfile(); }
    // Qt Test runs this after each test, a failed one too, so the file answered in one test is not
    // carried into the next.
    void cleanup() { AnswerFileDialogs(QString()); }

    void opensAJpegFromTheDialogAndSaysTheFit() {
        MessageRecorder recorder;
        StartedApp started;
        const std::string jpeg = MakePicture("dialog.jpg", "1600x1200", "red-blue");
        QVERIFY(!jpeg.empty());
        // The answer has to be in place before the click that asks for a file.
        AnswerFileDialogs(QString::fromStdString(jpeg));
        Click(ctl::kOpen);  // &Open
        QVERIFY(WaitForLoadEnd());
        QCOMPARE(DialogFilters(LastFileDialogRequest().filter),
                 QStringList({"图片文件 (*.bmp *.png *.jpg *.jpeg *.webp *.gif *.tif *.tiff)",
                              "Bmp 文件 (*.bmp)", "所有文件 (*.*)"}));
        QVERIFY(recorder.messages.empty());
        // Both sides are halved, which keeps the 4:3 shape.
        QCOMPARE(started.View()->m_converter.m_srcWidth, 800);
        QCOMPARE(started.View()->m_converter.m_srcHeight, 600);
        QCOMPARE(started.Frame()->MessageText(), QString("1600×1200 → 800×600"));
        QVERIFY(IsEnabled(ctl::kGo));
        // Rows 2 and 597 lie just inside the ends of the 600 shown rows. The checks use bounds,
        // not exact colours, since the gradient has already begun there and JPEG is lossy.
        const QColor top = ShownPixel(2, 400), bottom = ShownPixel(597, 400);  // red above blue
        QVERIFY2(top.red() > 200 && top.blue() < 60, qPrintable(top.name()));
        QVERIFY2(bottom.blue() > 200 && bottom.red() < 60, qPrintable(bottom.name()));
    }

    // The start's idle text comes first; the fit of the picture named on the command line,
    // which loads once the window is up, stays after it.
    void aJpegNamedOnTheCommandLineSaysItsFit() {
        MessageRecorder recorder;
        const std::string jpeg = MakePicture("command-line.jpg", "1200x1200", "red-blue");
        QVERIFY(!jpeg.empty());
        // There is no wait after this line: the checks below rely on the load having ended when
        // the constructor returns.
        StartedApp started({QString::fromStdString(jpeg)});
        QVERIFY(recorder.messages.empty());
        QCOMPARE(started.View()->m_converter.m_srcHeight, 600);
        QCOMPARE(started.Frame()->MessageText(), QString("1200×1200 → 600×600"));
    }

    void opensAJpegDroppedOnTheWindow() {
        MessageRecorder recorder;
        StartedApp started;
        const std::string jpeg = MakePicture("dropped.jpg", "120x90", "green-yellow");
        QVERIFY(!jpeg.empty());
        Drop(started.Frame(), jpeg);
        QVERIFY(WaitForLoadEnd());
        QVERIFY(recorder.messages.empty());
        // A picture this small keeps its own size; it is not enlarged.
        QCOMPARE(started.View()->m_converter.m_srcWidth, 120);
        QCOMPARE(started.View()->m_converter.m_srcHeight, 90);
        QCOMPARE(QString::fromStdString(started.View()->m_path), QString::fromStdString(jpeg));
    }

    void refusalKeepsThePreviousPicture() {
        MessageRecorder recorder;
        StartedApp started;
        const std::string png = MakePicture("kept.png", "70x40", "white-black");
        QVERIFY(OpenFile(started, png));
        // The name passes for a PNG but the two bytes are no picture, so the refusal comes from
        // the content.
        const std::string text = WriteTempFile("notes.png", {'h', 'i'});
        QVERIFY(!OpenFile(started, text));
        QCOMPARE(recorder.Texts(), QStringList({"文件读取错误或bmp文件过大!"}));
        QCOMPARE(started.View()->m_converter.m_srcWidth, 70);
        QCOMPARE(QString::fromStdString(started.View()->m_path), QString::fromStdString(png));
    }

    void changeWatchReloadsAPng() {
        MessageRecorder recorder;
        StartedApp started;
        const std::string png = MakePicture("watched.png", "50x30", "white-black");
        QVERIFY(OpenFile(started, png));
        // The same name replaces the file that is open. The new width, 64 instead of 50, shows
        // later that it was read again.
        QVERIFY(!MakePicture("watched.png", "64x48", "blue-red").empty());
        const auto time = std::filesystem::last_write_time(png);
        // Both writes can fall so close together that their times hardly differ, so the time is
        // moved 5 seconds on. This has to follow the rewrite, which sets the time anew.
        std::filesystem::last_write_time(png, time + std::chrono::seconds(5));
        started.View()->OnActivateView(true);
        QVERIFY(WaitForLoadEnd());
        QCOMPARE(recorder.Texts(), QStringList({"Bmp图被别的程序改动过了，要更新吗？"}));
        QCOMPARE(started.View()->m_converter.m_srcWidth, 64);
    }
};

}  // namespace glyphoria

// Supplies main() with a QApplication and runs the private slots. The .moc include below is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(glyphoria::PictureKindsTest)
#include "picture_kinds_test.moc"

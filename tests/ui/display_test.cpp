// The picture area: the loaded, grid and ascii pictures, the grid lines and the window colour.
#include <QPainter>
#include <QTest>

#include "engine/raster.h"
#include "tests/ui/ui_test_support.h"
#include "ui/glyphoria_view.h"
#include "ui/platform/printing.h"

namespace glyphoria {

namespace {

// Read from the view's palette at each call, so the expected colour is the one in force when the
// check runs.
QColor WindowColor() {
    return g_view->palette().color(QPalette::Base);
}

// Both 3 and 5 are odd, so within 256 rows and columns no two pixels share a colour, and a shifted
// or swapped pixel fails its check. Stripes(49, 99) is red 297 % 256 = 41, green 245, blue 77.
QColor Stripes(int row, int column) {
    return QColor(column * 3 % 256, row * 5 % 256, 77);
}

// Returns void because QVERIFY leaves the function with a bare return on failure.
void Open(StartedApp& started, const std::string& path) {
    QVERIFY(OpenFile(started, path));
}

}  // namespace

class DisplayTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { UseTemporaryProfile(); }

    void nothingIsDrawnBeforeTheFirstLoad() {
        StartedApp started;
        QCOMPARE(ShownPixel(0, 0), g_view->palette().color(QPalette::Window));
        QCOMPARE(ShownPixel(599, 799), g_view->palette().color(QPalette::Window));
    }

    void smallLoadedPictureAndWindowColourAround() {
        // Declared before the app and so destroyed after it: the recorder is still there while the
        // app is torn down.
        MessageRecorder recorder;
        StartedApp started;
        Open(started, MakeBmp("small.bmp", 100, 50, Stripes));
        QCOMPARE(ShownPixel(0, 0), Stripes(0, 0));
        QCOMPARE(ShownPixel(49, 99), Stripes(49, 99));
        QCOMPARE(ShownPixel(50, 0), WindowColor());
        QCOMPARE(ShownPixel(0, 100), WindowColor());
        QCOMPARE(ShownPixel(599, 799), WindowColor());
    }

    void gridLinesOverTheScaledPicture() {
        MessageRecorder recorder;
        StartedApp started;
        // 15 = 2 × 7 + 1 and 29 = 2 × 14 + 1, so a line also falls on the last column and the last
        // row.
        Open(started, MakeBmp("grid.bmp", 15, 29, Stripes));
        Click(ctl::kShowGrid);
        QCOMPARE(g_view->m_viewMode, 1);
        for (int r = 0; r < 29; ++r)
            for (int c = 0; c < 15; ++c) {
                const bool onLine = r % 14 == 0 || c % 7 == 0;  // rows 0, 14, 28; columns 0, 7, 14
                QCOMPARE(ShownPixel(r, c), onLine ? QColor(255, 0, 0) : Stripes(r, c));
            }
        QCOMPARE(ShownPixel(29, 0), WindowColor());
        QCOMPARE(ShownPixel(0, 15), WindowColor());
    }

    void gridViewFollowsTheRateInTheForm() {
        MessageRecorder recorder;
        StartedApp started;
        Open(started, MakeBmp("rate.bmp", 40, 30, Stripes));
        TypeInto(ctl::kXRate, "0");
        Click(ctl::kShowGrid);
        QCOMPARE(ShownPixel(0, 0), WindowColor());  // scaled width 0: no line, no pixel
        TypeInto(ctl::kXRate, "2");
        Click(ctl::kShowGrid);
        // Column 79 is the last of 40 × 2; it is red because row 0 is a grid line, as 79 % 7 = 2
        // puts it on no vertical one.
        QCOMPARE(ShownPixel(0, 79), QColor(255, 0, 0));  // column 0 of the band
        QCOMPARE(ShownPixel(0, 80), WindowColor());      // the picture is 80 wide now
    }

    void asciiPictureAfterGo() {
        MessageRecorder recorder;
        StartedApp started;
        Open(started, MakeBmp("ascii.bmp", 28, 28, Stripes));
        QVERIFY(ClickGo());
        QVERIFY(recorder.messages.empty());
        QCOMPARE(g_view->m_viewMode, 2);
        // The first and last pixel of the top left 7 × 14 cell, and the far edges of the 28 × 28
        // art.
        for (int r : {0, 13, 27})
            for (int c : {0, 6, 27}) {
                // The raster stores blue first, so the indexes run backwards for QColor.
                const std::uint8_t* bgr = g_view->m_converter.DrawnArt().Pixel(r, c);
                QCOMPARE(ShownPixel(r, c), QColor(bgr[2], bgr[1], bgr[0]));
            }
        Click(ctl::kShowLoaded);
        QCOMPARE(ShownPixel(5, 5), Stripes(5, 5));
    }

    void windowColourChangeIsFollowed() {
        MessageRecorder recorder;
        StartedApp started;
        Open(started, MakeBmp("wincolor.bmp", 10, 10, Stripes));
        QPalette palette = g_view->palette();
        palette.setColor(QPalette::Base, QColor(10, 200, 30));
        g_view->setPalette(palette);
        // Well outside the 10 × 10 picture, where the Base colour shows.
        QCOMPARE(ShownPixel(300, 300), QColor(10, 200, 30));
    }

    void printedPictureIsFittedToThePage() {
        QImage page(200, 100, QImage::Format_RGB32);
        page.fill(Qt::white);
        QImage picture(10, 10, QImage::Format_RGB32);
        picture.fill(Qt::red);
        {
            QPainter painter(&page);
            DrawFitted(painter, page.rect(), picture);
        }
        // The scale is min(200 / 10, 100 / 10) = 10, so the picture covers columns 50 to 149. The
        // probes keep off the exact edges, which lets rounding move them by a pixel.
        QCOMPARE(page.pixelColor(51, 1), QColor(Qt::red));  // 100 x 100, centred
        QCOMPARE(page.pixelColor(148, 98), QColor(Qt::red));
        QCOMPARE(page.pixelColor(48, 50), QColor(Qt::white));
        QCOMPARE(page.pixelColor(151, 50), QColor(Qt::white));
    }
};

}  // namespace glyphoria

QTEST_MAIN(glyphoria::DisplayTest)
#include "display_test.moc"

// The picture area beyond 1:1: zoom steps and fitting, crisp (nearest-pixel) zoomed pictures, a
// form that grows and scrolls with them, the picture and the art side by side, and the view
// menu's keys.
#include <QAction>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "res/ui/menu_table.h"
#include "tests/ui/ui_test_support.h"
#include "ui/glyphoria_view.h"
#include "ui/main_frame.h"
#include "ui/picture_zoom.h"

namespace glyphoria {

namespace {

// Checks zooming and layout by reading single pixels back from the running form and comparing them
// with a pattern whose colour follows from row and column, so a shifted or blurred picture shows
// up as a wrong colour. The zoom arithmetic is first tested alone through data tables. The other
// tests start an app, open a generated bitmap, drive the view by menu action, wheel, key or
// button, then read g_view, the global view, which the helpers need to be set before they are
// called.
QColor Stripes(int row, int column) {
    return QColor(column * 3 % 256, row * 5 % 256, 77);
}

// Pixels of this colour lie outside the pictures. The pattern's fixed blue of 77 keeps it apart
// from a white or black background.
QColor WindowColor() {
    return g_view->palette().color(QPalette::Base);
}

QColor FormColor() {
    return g_view->palette().color(QPalette::Window);
}

void Open(StartedApp& started, const std::string& path) {
    QVERIFY(OpenFile(started, path));
}

void Trigger(StartedApp& started, int id) {
    started.Frame()->Action(id)->trigger();
}

// An angle delta of 120 is one wheel notch, and positive steps zoom in. sendEvent delivers before
// it returns, so the zoom can be read right after the call.
void CtrlWheel(int steps) {
    const QPointF at(20, 200);
    QWheelEvent wheel(at, g_view->mapToGlobal(at), QPoint(), QPoint(0, 120 * steps), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(g_view, &wheel);
}

}  // namespace

class PictureAreaTest : public QObject {
    Q_OBJECT

  private slots:
    // QtTest runs this once before the other slots, so the profile is set up before the first app
    // starts.
    void initTestCase() { UseTemporaryProfile(); }

    void zoomSteps_data() {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("in");
        QTest::addColumn<double>("out");
        QTest::newRow("1:1") << 1.0 << 2.0 << 0.5;
        QTest::newRow("2") << 2.0 << 3.0 << 1.0;
        // A factor that is not itself a step goes to the neighbouring step on either side, not a
        // full step away.
        QTest::newRow("between steps") << 2.5 << 3.0 << 2.0;
        // At either end of the scale the outward step returns the factor unchanged.
        QTest::newRow("largest") << 16.0 << 16.0 << 14.0;
        QTest::newRow("smallest") << 0.125 << 0.25 << 0.125;
    }
    void zoomSteps() {
        QFETCH(double, from);
        QFETCH(double, in);
        QFETCH(double, out);
        QCOMPARE(ZoomedIn(from), in);
        QCOMPARE(ZoomedOut(from), out);
    }

    void fitting_data() {
        QTest::addColumn<QSize>("content");
        QTest::addColumn<QSize>("room");
        QTest::addColumn<double>("factor");
        // 750 / 100 is 7.5 and 600 / 50 is 12; the smaller one fits both sides and is rounded down
        // to a whole 7.
        QTest::newRow("whole factor") << QSize(100, 50) << QSize(750, 600) << 7.0;
        QTest::newRow("the tighter side") << QSize(100, 50) << QSize(750, 120) << 2.0;
        // Below 1 the factor stays a fraction: 400 / 800 is 0.5, while the height alone would
        // allow 1.
        QTest::newRow("shrinks") << QSize(800, 600) << QSize(400, 600) << 0.5;
        QTest::newRow("at most 16") << QSize(10, 10) << QSize(1000, 1000) << 16.0;
        // An empty picture has no ratio to compute, so the factor falls back to 1.
        QTest::newRow("nothing shown") << QSize(0, 0) << QSize(500, 500) << 1.0;
    }
    void fitting() {
        QFETCH(QSize, content);
        QFETCH(QSize, room);
        QFETCH(double, factor);
        QCOMPARE(FitZoom(content, room), factor);
    }

    // At 3:1 each picture pixel is a 3 x 3 square of exactly its colour.
    void zoomedPicturesAreCrisp() {
        MessageRecorder recorder;
        StartedApp started;
        Open(started, MakeBmp("crisp.bmp", 40, 30, Stripes));
        Trigger(started, cmd::kViewZoomIn);
        Trigger(started, cmd::kViewZoomIn);
        QCOMPARE(g_view->Zoom(), 3.0);
        for (int r : {0, 7, 29})
            for (int c : {0, 13, 39})
                for (int dr = 0; dr < 3; ++dr)
                    for (int dc = 0; dc < 3; ++dc)
                        QCOMPARE(ShownPixel(3 * r + dr, 3 * c + dc), Stripes(r, c));
        // Beside and below the zoomed picture the form shows, not a strip of the window colour.
        QCOMPARE(ShownPixel(0, 120), FormColor());
        QCOMPARE(ShownPixel(90, 0), FormColor());
        Trigger(started, cmd::kViewActualSize);
        QCOMPARE(g_view->Zoom(), 1.0);
        QCOMPARE(ShownPixel(1, 1), Stripes(1, 1));
        QCOMPARE(ShownPixel(0, 40), WindowColor());
    }

    void gridLinesZoomWithThePicture() {
        MessageRecorder recorder;
        StartedApp started;
        Open(started, MakeBmp("grid.bmp", 15, 29, Stripes));
        Click(ctl::kShowGrid);
        Trigger(started, cmd::kViewZoomIn);              // 2:1
        QCOMPARE(ShownPixel(1, 5), QColor(255, 0, 0));   // picture row 0
        QCOMPARE(ShownPixel(5, 15), QColor(255, 0, 0));  // picture column 7
        // Shown (5, 5) halves to picture (2, 2), which is on neither line and keeps its own
        // colour.
        QCOMPARE(ShownPixel(5, 5), Stripes(2, 2));
    }

    void ctrlWheelZoomsAndAPlainWheelDoesNot() {
        MessageRecorder recorder;
        StartedApp started;
        Open(started, MakeBmp("wheel.bmp", 40, 30, Stripes));
        CtrlWheel(1);
        QCOMPARE(g_view->Zoom(), 2.0);
        CtrlWheel(-1);
        // The second step down goes from 1 to 0.5; the first only undid the step up.
        CtrlWheel(-1);
        QCOMPARE(g_view->Zoom(), 0.5);
        // The same event as CtrlWheel(1) without the modifier, so a changed zoom could come only
        // from ignoring the modifier.
        QWheelEvent plain(QPointF(20, 200), g_view->mapToGlobal(QPointF(20, 200)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(g_view, &plain);
        QCOMPARE(g_view->Zoom(), 0.5);
    }

    void keysZoomAndChooseTheView_data() {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<double>("zoom");
        QTest::newRow("Ctrl+=") << QKeySequence("Ctrl+=") << 2.0;
        // Both spellings must work, since on many keyboards plus is the shifted equals key.
        QTest::newRow("Ctrl++") << QKeySequence("Ctrl++") << 2.0;
        QTest::newRow("Ctrl+-") << QKeySequence("Ctrl+-") << 0.5;
    }
    void keysZoomAndChooseTheView() {
        QFETCH(QKeySequence, keys);
        QFETCH(double, zoom);
        MessageRecorder recorder;
        StartedApp started;
        Open(started, MakeBmp("keys.bmp", 40, 30, Stripes));
        started.Frame()->activateWindow();
        // Shortcuts reach a window only while it is active, and activation arrives later through
        // the event loop, so wait before sending keys.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), started.Frame(),
                                  kWaitBoundMilliseconds);
        QTest::keySequence(started.Frame(), keys);
        QCOMPARE(g_view->Zoom(), zoom);
    }

    // Ctrl+1, Ctrl+2, Ctrl+3 click the three view buttons, also from inside an edit box, and
    // only while the button can be clicked.
    void viewKeysClickTheViewButtons() {
        MessageRecorder recorder;
        StartedApp started;
        Open(started, MakeBmp("views.bmp", 40, 30, Stripes));
        started.Frame()->activateWindow();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), started.Frame(),
                                  kWaitBoundMilliseconds);
        // With the focus in an edit box, the box could take the keys before the shortcuts do.
        Control(ctl::kXRate)->setFocus();
        QTest::keySequence(started.Frame(), QKeySequence("Ctrl+3"));  // no art yet
        QCOMPARE(g_view->m_viewMode, 0);
        QTest::keySequence(started.Frame(), QKeySequence("Ctrl+2"));
        QCOMPARE(g_view->m_viewMode, 1);
        QVERIFY(IsChecked(ctl::kShowGrid));
        QVERIFY(ClickGo());
        // Going to the loaded picture first makes mode 2 below the work of Ctrl+3, not something
        // GO left behind.
        QTest::keySequence(started.Frame(), QKeySequence("Ctrl+1"));
        QCOMPARE(g_view->m_viewMode, 0);
        QVERIFY(IsChecked(ctl::kShowLoaded));
        QTest::keySequence(started.Frame(), QKeySequence("Ctrl+3"));
        QCOMPARE(g_view->m_viewMode, 2);
        QVERIFY(IsChecked(ctl::kShowAscii));
    }

    // A picture larger than the window at its zoom scrolls inside the picture area, with scroll
    // bars of its own: the form keeps its size and its controls stay in place.
    void aLargeZoomScrollsInsideTheArea() {
        MessageRecorder recorder;
        StartedApp started;
        Open(started, MakeBmp("large.bmp", 400, 300, Stripes));
        const QSize formSize = g_view->size();
        const QPoint goButton = Control(ctl::kGo)->mapTo(started.Frame(), QPoint(0, 0));
        g_view->SetZoom(4.0);
        QCOMPARE(g_view->size(), formSize);
        QCOMPARE(Control(ctl::kGo)->mapTo(started.Frame(), QPoint(0, 0)), goButton);
        const QList<QScrollBar*> bars =
            g_view->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly);
        QCOMPARE(bars.size(), 2);
        for (QScrollBar* bar : bars) {
            QVERIFY(bar->isVisible());
            bar->setValue(bar->maximum());
        }
        // The last picture pixel is at the visible area's bottom-right corner.
        const QScrollBar* horizontal = bars[0]->orientation() == Qt::Horizontal ? bars[0] : bars[1];
        const QScrollBar* vertical = bars[0]->orientation() == Qt::Vertical ? bars[0] : bars[1];
        QCOMPARE(ShownPixel(vertical->height() - 1, horizontal->width() - 1), Stripes(299, 399));
        Trigger(started, cmd::kViewActualSize);
        QCOMPARE(g_view->size(), formSize);
        for (QScrollBar* bar : bars) QVERIFY(!bar->isVisible());
    }

    // Fitting fills the window's room right of and below the area's corner.
    void fitWindowUsesTheWindowsRoom() {
        MessageRecorder recorder;
        StartedApp started;
        Open(started, MakeBmp("fit.bmp", 50, 20, Stripes));
        Trigger(started, cmd::kViewFitWindow);
        const QSize room = g_view->parentWidget()->size() - QSize(10, 120);
        QCOMPARE(g_view->Zoom(), FitZoom(QSize(50, 20), room));
        QVERIFY(g_view->Zoom() > 1.0);
        QVERIFY(50 * g_view->Zoom() <= room.width() && 20 * g_view->Zoom() <= room.height());
    }

    // Side by side: the scaled picture GO converted and its art, next to each other at the same
    // scale, whatever the zoom; before any art, the loaded picture alone.
    void sideBySideShowsPictureAndArtAtTheSameScale() {
        MessageRecorder recorder;
        StartedApp started;
        Open(started, MakeBmp("sbs.bmp", 70, 28, Stripes));
        QVERIFY(!started.Frame()->Action(cmd::kViewSideBySide)->isChecked());
        Trigger(started, cmd::kViewSideBySide);
        QVERIFY(g_view->SideBySide());
        QCOMPARE(g_view->ShownPictures().size(), std::size_t(1));
        QCOMPARE(ShownPixel(3, 5), Stripes(3, 5));

        TypeInto(ctl::kXRate, "2");
        TypeInto(ctl::kYRate, "2");
        SetColors({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
        QVERIFY(ClickGo());
        const std::vector<QImage> shown = g_view->ShownPictures();
        QCOMPARE(shown.size(), std::size_t(2));
        QCOMPARE(shown[0].size(), QSize(140, 56));
        QCOMPARE(shown[1].size(), QSize(140, 56));
        QCOMPARE(shown[1], RasterImage(g_view->m_converter.DrawnArt(), 140, 56));
        // The art starts 4 pixels right of the picture.
        QCOMPARE(ShownPixel(10, 0), shown[0].pixelColor(0, 10));
        QCOMPARE(ShownPixel(10, 144 + 3), shown[1].pixelColor(3, 10));
        QCOMPARE(ShownPixel(10, 142), WindowColor());

        Trigger(started, cmd::kViewZoomIn);  // both at 2:1
        QCOMPARE(ShownPixel(21, 1), shown[0].pixelColor(0, 10));
        QCOMPARE(ShownPixel(21, 280 + 4 + 7), shown[1].pixelColor(3, 10));
        Trigger(started, cmd::kViewSideBySide);
        QVERIFY(!g_view->SideBySide());
        QCOMPARE(ShownPixel(21, 7), shown[1].pixelColor(3, 10));  // the ascii view, 2:1
    }
};

}  // namespace glyphoria

QTEST_MAIN(glyphoria::PictureAreaTest)
#include "picture_area_test.moc"

// The main form: data exchange, write-back, colour swatches, presets and the control states
// over the program's life.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStyle>
#include <QTest>

#include "common/gbk_codec.h"
#include "tests/support/bmp_fixture.h"
#include "tests/ui/ui_test_support.h"
#include "ui/glyphoria_view.h"
#include "ui/main_frame.h"
#include "ui/platform/swatch_check_box.h"

namespace glyphoria {

namespace {

// Starts the whole program for a test, works its main form through control numbers, and compares
// what the widgets show with the members of the view. The helpers below read the form through the
// global g_view or by control id, so they need a StartedApp that is still alive. Typed text
// reaches the members through UpdateData(true) or a button click, and members reach the boxes
// through UpdateData(false). Where messages matter, a MessageRecorder is declared before the
// StartedApp, so it is there during start-up and is destroyed after it. Looks are judged from
// grabbed pixels and font metrics.
double MemberOf(int id) {
    switch (id) {
        case ctl::kXRate:
            return g_view->m_xRate;
        case ctl::kYRate:
            return g_view->m_yRate;
        case ctl::kDx:
            return g_view->m_dx;
        // Any id not named above ends here, so a data row for a further box needs a case of its
        // own or it would be compared with the dy member.
        default:
            return g_view->m_dy;
    }
}

// Enabled (E) or disabled (-) for each staged control, then the checked radio button.
QString ControlStates() {
    QString states;
    // One character per entry, in the order of kStagedControls; a position in the expected strings
    // is therefore a position in that list.
    for (int id : kStagedControls) states += IsEnabled(id) ? 'E' : '-';
    // Stays "none" while no radio button is checked; if several were, the last one in the list
    // would be reported.
    QString radio = "none";
    for (int id : {ctl::kShowLoaded, ctl::kShowGrid, ctl::kShowAscii})
        if (IsChecked(id)) radio = QString::number(id);
    return states + ' ' + radio + " mode " + QString::number(g_view->m_viewMode);
}

QColor SwatchColor(int paletteEntry) {
    // The colour boxes have consecutive ids, so palette entry 12 is the control kFirstColor + 12.
    QWidget* box = Control(ctl::kFirstColor + paletteEntry);
    const QImage shot = box->grab().toImage();
    // Half-way down near the right edge the pixel lies clear of the check square, and one column
    // inside the outline that a near-white swatch draws at its edge.
    return shot.pixelColor(shot.width() - 2, shot.height() / 2);
}

// Whether a control looks different with the focus than without: the focus is visible.
bool ShowsFocus(QWidget* control) {
    // The control must have the focus on entry, since this first picture stands for the focused
    // look.
    const QImage focused = control->grab().toImage();
    control->clearFocus();
    const QImage unfocused = control->grab().toImage();
    // The focus is given back so that a caller stepping through the form with Tab goes on from the
    // same control.
    control->setFocus(Qt::TabFocusReason);
    return focused != unfocused;
}

// These texts are compared whole with the recorded messages, so punctuation counts, including the
// quotation marks that are part of kRange itself.
const QString kNumber = "请键入一个数。";
const QString kInteger = "请键入一个整数。";
const QString kRange = "“请填入一个在0和100之间的数字。”";

}  // namespace

// Slots ending in _data fill the table for the slot of the same name, which then runs once per
// row. The tests start a program of their own, so values typed in one form do not carry over to
// the next.
class FormTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this once before the first test, so the profile is set before any StartedApp
    // is made.
    void initTestCase() { UseTemporaryProfile(); }

    void startShowsTheDefaults() {
        StartedApp started;
        QCOMPARE(TextOf(ctl::kXRate), QString("1"));
        QCOMPARE(TextOf(ctl::kYRate), QString("1"));
        QCOMPARE(TextOf(ctl::kDx), QString("0"));
        QCOMPARE(TextOf(ctl::kDy), QString("0"));
        // Entries 0 and 15 are the whole default choice; with one of them unticked GO refuses to
        // run, as the control state test shows.
        for (int k = 0; k < 16; ++k) QCOMPARE(IsChecked(ctl::kFirstColor + k), k == 0 || k == 15);
        QCOMPARE(TextOf(ctl::kCharset),
                 QString::fromStdString(GbkToUtf8(started.View()->m_converter.GetPresetText(2))));
        // A fixed length as well, because the comparison above would also hold if both sides were
        // empty.
        QCOMPARE(TextOf(ctl::kCharset).size(), 20);
    }

    void readingTypedValues_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");  // empty: accepted
        QTest::addColumn<double>("member");
        QTest::newRow("letters") << ctl::kXRate << "abc" << kNumber << 1.0;
        // The range is checked after the value is stored: the message appears, yet the member is
        // already 150.
        QTest::newRow("above range") << ctl::kXRate << "150" << kRange << 150.0;
        // The lower bound belongs to the range.
        QTest::newRow("zero") << ctl::kXRate << "0"
                              << "" << 0.0;
        // "nan" passes as a number and fails the range check, so it is stored like the 150 above.
        QTest::newRow("not a number") << ctl::kXRate << "nan" << kRange << qQNaN();
        // Refused as text that is no number, not by the range, so the member keeps its starting
        // value 1.
        QTest::newRow("minus zero") << ctl::kXRate << "-0" << kNumber << 1.0;
        QTest::newRow("blanks around") << ctl::kYRate << " 2.5 "
                                       << "" << 2.5;
        QTest::newRow("exponent") << ctl::kYRate << "1e1"
                                  << "" << 10.0;
        QTest::newRow("empty rate") << ctl::kYRate << "" << kNumber << 1.0;
        QTest::newRow("negative offset") << ctl::kDx << "-5"
                                         << "" << -5.0;
        // Offsets are whole numbers: 5.5 is refused rather than cut to 5, and the member stays 0.
        QTest::newRow("fraction as offset") << ctl::kDx << "5.5" << kInteger << 0.0;
        QTest::newRow("empty offset") << ctl::kDy << "" << kInteger << 0.0;
    }
    void readingTypedValues() {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(double, member);
        MessageRecorder recorder;
        StartedApp started;
        TypeInto(box, typed);
        TypeInto(ctl::kCharset,
                 "AB");  // the last step: read only when nothing before it is refused
        const bool accepted = started.View()->UpdateData(true);

        QCOMPARE(accepted, message.isEmpty());
        QCOMPARE(recorder.Texts(), message.isEmpty() ? QStringList() : QStringList{message});
        // NaN is unequal to itself, so this row needs a test of its own.
        if (qIsNaN(member))
            QVERIFY(qIsNaN(MemberOf(box)));
        else
            QCOMPARE(MemberOf(box), member);
        // The character set is read last, so "AB" in the member proves that the exchange ran to
        // its end.
        QCOMPARE(started.View()->m_charsetText == "AB", accepted);
        if (!accepted) {
            QCOMPARE(QApplication::focusWidget(), Control(box));
            // The refused text is selected whole, so the next key typed replaces it.
            QCOMPARE(qobject_cast<QLineEdit*>(Control(box))->selectedText(), typed);
            // The mask leaves bits 4 to 7, so other flags in the type do not matter. Element 0
            // exists, because the list of texts above has just matched one message.
            QCOMPARE(recorder.messages[0].type & 0xF0u, 0x30u);  // exclamation icon
        }
    }

    void refusedRateStopsBeforeTheLaterBoxes() {
        MessageRecorder recorder;
        StartedApp started;
        TypeInto(ctl::kXRate, "150");
        TypeInto(ctl::kYRate, "7");
        TypeInto(ctl::kDx, "3");
        // Setting the property ticks the box without a click, so no click handler reads the form
        // before UpdateData does.
        Control(ctl::kFirstColor + 1)->setProperty("checked", true);
        started.View()->UpdateData(true);
        // The 150 itself is stored; the 7, the 3 and the tick behind it are not read, so those
        // members keep their starting values.
        QCOMPARE(started.View()->m_xRate, 150.0);
        QCOMPARE(started.View()->m_yRate, 1.0);
        QCOMPARE(started.View()->m_dx, 0);
        QCOMPARE(started.View()->m_colorEnabled[1], 0);
    }

    void writingMembersBack() {
        StartedApp started;
        CGlyphoriaView* view = started.View();
        // 0.1 has no exact binary form; the box must show the short text and not a row of stray
        // digits.
        view->m_xRate = 0.1;
        view->m_yRate = 1.0;
        view->m_dx = -7;
        view->m_dy = 123456;
        view->m_colorEnabled[3] = 5;  // outside 0..2: written as unchecked
        view->UpdateData(false);
        QCOMPARE(TextOf(ctl::kXRate), QString("0.1"));
        QCOMPARE(TextOf(ctl::kYRate), QString("1"));
        QCOMPARE(TextOf(ctl::kDx), QString("-7"));
        QCOMPARE(TextOf(ctl::kDy), QString("123456"));
        QVERIFY(!IsChecked(ctl::kFirstColor + 3));
        // Writing back also changes the member: the 5 becomes 0, in step with the box.
        QCOMPARE(view->m_colorEnabled[3], 0);
    }

    void presetButtonsKeepTheOtherFields() {
        StartedApp started;
        // Typed but not yet read into the member. The preset button has to read the form before it
        // writes it back, or the old rate 1 would overwrite the 2.
        TypeInto(ctl::kYRate, "2");
        Click(ctl::kPresetTriangles);
        QCOMPARE(TextOf(ctl::kYRate), QString("2"));
        QCOMPARE(started.View()->m_yRate, 2.0);
        QCOMPARE(TextOf(ctl::kCharset),
                 QString::fromStdString(GbkToUtf8(started.View()->m_converter.GetPresetText(1))));
        Click(ctl::kClearCharset);
        QCOMPARE(TextOf(ctl::kCharset), QString());
        QCOMPARE(TextOf(ctl::kYRate), QString("2"));
    }

    void tabFollowsTheTemplateOrder() {
        StartedApp started;
        // QApplication::focusWidget() is null while no window of the program is active, and the
        // key clicks below need a target.
        started.Frame()->activateWindow();
        // Starting in the box that takes several lines also checks that Tab leaves it instead of
        // being typed into it.
        Control(ctl::kCharset)->setFocus();
        QStringList visited;
        for (int i = 0; i < 8; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        // Disabled buttons are skipped; radio buttons are no tab stops.
        QCOMPARE(visited,
                 QStringList({"1033", "1001", "1002", "1006", "1023", "1007", "1008", "1009"}));
    }

    // After a GO every control is enabled: Tab from COPY, the last control, comes round to GO,
    // the first tab stop, with nothing in between; a clicked radio button stays out of the
    // round; every stop shows that it has the focus.
    void tabGoesRoundTheWholeFormInTemplateOrder() {
        const std::string picture = MakePlainBmp("tab.bmp", 28, 28, Qt::blue);
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, picture));
        QVERIFY(ClickGo());
        // Qt normally lets Tab stop at a checked radio button, so one is checked before the round
        // begins.
        Click(ctl::kShowGrid);
        started.Frame()->activateWindow();
        Control(ctl::kCopy)->setFocus();
        QStringList visited;
        // 34 steps: 16 controls listed by number, 16 colour boxes, then 1034 and the return to
        // 1024.
        for (int i = 0; i < 34; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focused = QApplication::focusWidget();
            // A widget without an object name is listed by its class, so an unexpected stop can be
            // recognised in the failure text.
            visited << (focused->objectName().isEmpty() ? focused->metaObject()->className()
                                                        : focused->objectName());
            if (!ShowsFocus(focused)) visited.last() += " (no focus shown)";
        }
        QStringList expected{"1024", "1029", "1030", "1025", "1026", "1027", "1028", "1032",
                             "1031", "1033", "1035", "1036", "1001", "1002", "1006", "1023"};
        for (int k = 0; k < 16; ++k) expected << QString::number(ctl::kFirstColor + k);
        expected << "1034"
                 << "1024";
        // Joined into one string, so a failure prints both rounds in full and not just the first
        // difference.
        QCOMPARE(visited.join(" "), expected.join(" "));
    }

    void enterStartsANewLineInTheCharacterSetBox() {
        StartedApp started;
        TypeInto(ctl::kCharset, "AB");
        QTest::keyClick(Control(ctl::kCharset), Qt::Key_Return);
        QTest::keyClicks(Control(ctl::kCharset), "C");
        QCOMPARE(TextOf(ctl::kCharset), QString("AB\nC"));
    }

    void editingKeysWorkInTheBoxes() {
        StartedApp started;
        TypeInto(ctl::kXRate, "12");
        QTest::keyClick(Control(ctl::kXRate), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(Control(ctl::kXRate), Qt::Key_C, Qt::ControlModifier);
        TypeInto(ctl::kYRate, "");
        QTest::keyClick(Control(ctl::kYRate), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(TextOf(ctl::kYRate), QString("12"));
        // One undo takes back the whole paste, not single characters.
        QTest::keyClick(Control(ctl::kYRate), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(TextOf(ctl::kYRate), QString());
    }

    void colourBoxesShowTheirSwatches() {
        StartedApp started;
        QCOMPARE(SwatchColor(7), QColor(180, 180, 180));
        QCOMPARE(SwatchColor(0), QColor(0, 0, 0));
        QCOMPARE(SwatchColor(8), QColor(128, 128, 128));
        // Pure blue would come out as pure red if the channels were swapped, which the greys above
        // cannot show.
        QCOMPARE(SwatchColor(12), QColor(0, 0, 255));
    }

    // Each colour box is a framed check square on its colour: the square whole (its frame rows
    // inside the box), white when unticked, with the colour around it.
    void colourBoxesAreCheckSquaresOnTheirColour() {
        StartedApp started;
        // 0 and 15 start ticked, 3 and 7 unticked, and 15 is light enough for the outline, so both
        // sides of the conditions below are met.
        for (int k : {0, 3, 7, 15}) {
            auto* box = dynamic_cast<CSwatchCheckBox*>(Control(ctl::kFirstColor + k));
            QVERIFY(box);
            const QImage shot = box->grab().toImage();
            // In the form's own pixels, whatever the screen's scale.
            const auto at = [&](int x, int y) {
                // The grabbed image is in device pixels: at a ratio of 2, point (10, 5) of the
                // form is pixel (20, 10) of the image.
                const qreal ratio = shot.devicePixelRatio();
                return shot.pixelColor(int(x * ratio), int(y * ratio));
            };
            const QRect square = box->IndicatorRect();
            QVERIFY(box->rect().contains(square));
            const QColor swatch = SwatchColor(k);
            // The whole area in its colour, a ring around the square; a near-white swatch has
            // an outline of its own that shows on the form.
            const bool outlined = swatch.lightness() >= 224;
            // Row 0 of an outlined box belongs to the outline, so its swatch is read one row
            // further in.
            QCOMPARE(at(box->width() - 2, outlined ? 1 : 0), swatch);
            if (!outlined) QCOMPARE(at(0, box->height() / 2), swatch);
            if (outlined) {
                const QColor outline = at(box->width() - 1, box->height() / 2);
                QVERIFY(outline != swatch);
                QVERIFY(outline.lightness() <
                        g_view->palette().color(QPalette::Window).lightness());
            }
            const QColor frameTop = at(square.center().x(), square.top());
            // QRect::bottom() is the last row inside the square, so a frame cut off below would
            // show the swatch here.
            const QColor frameBottom = at(square.center().x(), square.bottom());
            QVERIFY(frameTop != swatch && frameTop != QColor(Qt::white));
            QVERIFY(frameBottom != swatch && frameBottom != QColor(Qt::white));
            // A ticked box may have its mark in the centre, so white is expected there for
            // unticked ones alone.
            if (!IsChecked(ctl::kFirstColor + k))
                QCOMPARE(at(square.center().x(), square.center().y()), QColor(Qt::white));
        }
    }

    // Every text of the form shows whole at the template's sizes: the ink of a label within its
    // width, push-button labels with a margin inside the frame, radio texts beside their circle.
    void textsShowWhole() {
        StartedApp started;
        for (QWidget* control : g_view->findChildren<QWidget*>()) {
            QString text;
            int room = control->width();
            if (auto* label = qobject_cast<QLabel*>(control)) {
                // The ink rectangle is measured from the text origin, so its right edge includes
                // the gap before the first letter.
                const QRectF ink = QFontMetricsF(label->font()).tightBoundingRect(label->text());
                QVERIFY2(ink.right() < label->width(), qPrintable(label->text()));
                QVERIFY2(ink.height() <= label->height(), qPrintable(label->text()));
                continue;
            }
            if (auto* button = qobject_cast<QPushButton*>(control)) {
                text = LabelText(button->text());
                const int frame =
                    button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
                // The frame and two pixels of margin on both sides: a frame of 1 takes 6 pixels
                // off the width.
                room -= 2 * (frame + 2);
            }
            if (auto* radio = qobject_cast<QRadioButton*>(control)) {
                text = LabelText(radio->text());
                room -= radio->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                        radio->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
            }
            // Controls that are neither push buttons nor radio buttons have left the text empty
            // and are skipped.
            if (text.isEmpty()) continue;
            const QFontMetricsF metrics(control->font());
            QVERIFY2(metrics.horizontalAdvance(text) <= room, qPrintable(text));
            QVERIFY2(metrics.height() <= control->height(), qPrintable(text));
        }
    }

    void controlStatesOverTheProgramsLife() {
        const std::string good = MakePlainBmp("states.bmp", 28, 28, Qt::blue);
        // A picture too wide for the raster is shrunk now; a file that is no picture is refused.
        const std::string bad = WriteTempFile("no-picture.bmp", {'B', 'M', 0});
        MessageRecorder recorder;
        StartedApp started;
        QCOMPARE(ControlStates(), QString("--------- none mode -1"));
        // The failed load still moves the view mode from -1 to 0, though no control is enabled.
        QVERIFY(OpenFile(started, bad) == false);
        QCOMPARE(ControlStates(),
                 QString("--------- none mode 0"));  // failed load keeps the states
        QVERIFY(OpenFile(started, good));
        // A loaded picture enables the third, seventh and eighth staged controls; the other six
        // wait for a GO.
        QCOMPARE(ControlStates(), QString("--E---EE- 1003 mode 0"));
        QVERIFY(ClickGo());
        QCOMPARE(ControlStates(), QString("EEEEEEEEE 1005 mode 2"));
        Click(ctl::kFirstColor + 15);  // untick bright white: one colour left
        QVERIFY(ClickGo());
        QCOMPARE(recorder.Texts().last(), QString("请至少选择两种颜色！"));
        QCOMPARE(ControlStates(), QString("EEEEEEEEE 1005 mode 2"));  // failed GO changes nothing
        started.View()->OpenPicture(good);                            // a reload
        // The load ends later than the call, so the states are compared after waiting for it; they
        // fall back to those of a first load.
        QVERIFY(WaitForLoadEnd());
        QCOMPARE(ControlStates(), QString("--E---EE- 1003 mode 0"));
    }
};

}  // namespace glyphoria

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included here, after the class.
QTEST_MAIN(glyphoria::FormTest)
#include "form_test.moc"

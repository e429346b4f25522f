// The desktop program for board artists, in a real X server (Xvfb, a 1600 x 1000 screen): the
// live preview keeps the chosen view and is what the exports hand over, the columns dialog keeps
// every digit, remembered settings only from the window that chose them, zoom about the pointer
// with its level shown, fitting and side by side without strips or scrolling, the bright-white
// colour box, where the open dialog starts, undo of the character set's presets, the board
// targets' copies and files, and the larger art.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "common/big5_codec.h"
#include "common/escape_collapse.h"
#include "res/ui/menu_table.h"
#include "tests/ui/ui_test_support.h"
#include "ui/columns_dialog.h"
#include "ui/glyphoria_view.h"
#include "ui/main_frame.h"
#include "ui/picture_display.h"
#include "ui/remembered_settings.h"

namespace glyphoria {

namespace {

// A colour of its own for every pixel of a picture up to 1024 x 1024.
QColor Unique(int row, int column) {
    return QColor(column & 255, row & 255, (column >> 8) * 64 + (row >> 8) * 8);
}

QColor Stripes(int row, int column) {
    return QColor(column * 9 % 256, row * 7 % 256, 160);
}

void Trigger(int id) {
    g_app->MainFrame()->Action(id)->trigger();
}

// Waits until the newest preview request has been delivered or dropped.
bool WaitForPreview() {
    return QTest::qWaitFor([] { return g_view->Preview() && !g_view->Preview()->Pending(); },
                           kWaitBoundMilliseconds);
}

// The window as large as the screen, as maximising does under a window manager.
bool FillScreen(CMainFrame* frame) {
    const QRect screen = frame->screen()->availableGeometry();
    frame->setGeometry(screen);
    return QTest::qWaitFor([&] { return frame->centralWidget()->width() >= screen.width() - 20; },
                           kWaitBoundMilliseconds);
}

void CtrlWheelAt(QPoint at, int steps) {
    QWheelEvent wheel(at, g_view->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, 120 * steps),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(g_view, &wheel);
}

QScrollBar* AreaBar(Qt::Orientation orientation) {
    for (QScrollBar* bar : g_view->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
        if (bar->orientation() == orientation) return bar;
    return nullptr;
}

QByteArray ClipboardBytes(const char* format) {
    return QApplication::clipboard()->mimeData()->data(format);
}

}  // namespace

class BoardArtistTest : public QObject {
    Q_OBJECT

    std::string m_picture;

  private slots:
    void initTestCase() {
        UseTemporaryProfile();
        m_picture = MakeBmp("artist.bmp", 140, 84, Stripes);
        AnswerFileDialogs(QString());
    }
    void cleanup() {
        AnswerFileDialogs(QString());
        SetRememberSettingsChosen(false);  // a failed test leaves no form to the next
    }

    // Before any picture and any dialog of a run, the open dialog starts in the folder of the
    // last run's picture (the newest of the recent files), while that folder exists.
    void openDialogStartsInTheLastRunsFolder() {
        QTemporaryDir folder;
        const QString picture = folder.filePath("last.bmp");
        QVERIFY(QFile::copy(QString::fromStdString(m_picture), picture));
        {
            MessageRecorder recorder;
            StartedApp started;
            QVERIFY(OpenFile(started, picture.toStdString()));
            started.app.ExitInstance();
        }
        MessageRecorder recorder;
        StartedApp started;
        Click(ctl::kOpen);  // cancelled
        QCOMPARE(LastFileDialogRequest().startFolder, folder.path());
    }

    // With the live preview on, 原图 and 格线图 keep their pictures: a newly opened photo shows,
    // edits convert without taking the view over, and the preview shows in Ascii图.
    void livePreviewKeepsTheChosenView() {
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, m_picture));
        Trigger(cmd::kViewLivePreview);
        QVERIFY(WaitForPreview());
        QVERIFY(IsChecked(ctl::kShowAscii));  // turning it on shows its art
        QVERIFY(g_view->PreviewShown());

        Click(ctl::kShowLoaded);
        TypeInto(ctl::kXRate, "0.5");
        QVERIFY(WaitForPreview());
        QVERIFY(IsChecked(ctl::kShowLoaded));
        QVERIFY(!g_view->PreviewShown());
        QCOMPARE(ShownPixel(5, 7), Stripes(5, 7));

        const std::string photo = MakeBmp("photo.bmp", 90, 60, Unique);
        QVERIFY(OpenFile(started, photo));
        QVERIFY(WaitForPreview());
        QVERIFY(IsChecked(ctl::kShowLoaded));
        QCOMPARE(ShownPixel(40, 80), Unique(40, 80));

        Click(ctl::kShowGrid);
        QCOMPARE(g_view->m_viewMode, display::kGrid);
        QVERIFY(!g_view->PreviewShown());
        QCOMPARE(ShownPixel(0, 3), QColor(255, 0, 0));  // a grid line
        // The preview is there for Ascii图, which it enables before any GO.
        QVERIFY(IsEnabled(ctl::kShowAscii));
        Click(ctl::kShowAscii);
        QVERIFY(g_view->PreviewShown());
        QCOMPARE(g_view->ShownPictures().front(), g_view->ShownPreview().art);
        QVERIFY(recorder.messages.empty());
    }

    // A preview turned on before any picture leaves the first opened photo on show.
    void thePreviewOnBeforeAPictureShowsThePhotoFirst() {
        MessageRecorder recorder;
        StartedApp started;
        Trigger(cmd::kViewLivePreview);
        QVERIFY(OpenFile(started, m_picture));
        QVERIFY(WaitForPreview());
        QVERIFY(IsChecked(ctl::kShowLoaded));
        QVERIFY(!g_view->PreviewShown());
        QCOMPARE(ShownPixel(5, 7), Stripes(5, 7));
        QVERIFY(IsEnabled(ctl::kShowAscii));
    }

    // While a preview is shown, COPY, Fterm COPY and the Saves hand over its art, the bytes GO
    // then writes for the same form; elsewhere, GO's.
    void whatYouSeeIsWhatYouCopy() {
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, m_picture));
        QVERIFY(ClickGo());
        std::string goAns(g_view->LastResult().ansBytes);
        Trigger(cmd::kViewLivePreview);
        TypeInto(ctl::kXRate, "0.5");
        SetColors({0, 1, 4, 15});
        QVERIFY(WaitForPreview());
        QVERIFY(g_view->PreviewShown());
        const KeptResult preview = g_view->ShownPreview().kept;
        QVERIFY(preview.ansBytes != goAns);

        Click(ctl::kCopy);
        QCOMPARE(ClipboardBytes("text/plain;charset=GBK"),
                 QByteArray::fromStdString(preview.ansBytes));
        Click(ctl::kFtermCopy);
        QCOMPARE(ClipboardBytes("text/plain;charset=GBK"),
                 QByteArray::fromStdString(CollapseDoubledEscapes(preview.ansBytes)));
        QTemporaryDir folder;
        AnswerFileDialogs(folder.filePath("shown.ans"));
        Click(ctl::kSaveAscii);
        QCOMPARE(FileBytes(folder.filePath("shown.ans").toStdString()),
                 QByteArray::fromStdString(preview.ansBytes));
        AnswerFileDialogs(folder.filePath("shown.bmp"));
        Click(ctl::kSaveBmp);
        QCOMPARE(FileBytes(folder.filePath("shown.bmp").toStdString()),
                 QByteArray::fromStdString(preview.bmpBytes));

        // GO with the same form writes exactly what was handed over.
        QVERIFY(ClickGo());
        QCOMPARE(g_view->LastResult().ansBytes, preview.ansBytes);
        QCOMPARE(g_view->LastResult().bmpBytes, preview.bmpBytes);
        // In 原图 the exports keep GO's art.
        TypeInto(ctl::kXRate, "0.75");
        QVERIFY(WaitForPreview());
        Click(ctl::kShowLoaded);
        Click(ctl::kCopy);
        QCOMPARE(ClipboardBytes("text/plain;charset=GBK"),
                 QByteArray::fromStdString(g_view->LastResult().ansBytes));
        QVERIFY(recorder.messages.empty());
    }

    // Before any GO, a shown preview enables the exports; turning the preview off takes them and
    // Ascii图 back.
    void aPreviewBeforeGoCanBeCopied() {
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, m_picture));
        QVERIFY(!IsEnabled(ctl::kCopy));
        Trigger(cmd::kViewLivePreview);
        QVERIFY(WaitForPreview());
        for (int id : {ctl::kCopy, ctl::kFtermCopy, ctl::kAnsi, ctl::kSaveBmp, ctl::kSaveAscii,
                       ctl::kShowAscii})
            QVERIFY(IsEnabled(id));
        Click(ctl::kCopy);
        QCOMPARE(ClipboardBytes("text/plain;charset=GBK"),
                 QByteArray::fromStdString(g_view->ShownPreview().kept.ansBytes));
        Trigger(cmd::kViewLivePreview);
        for (int id : {ctl::kCopy, ctl::kFtermCopy, ctl::kAnsi, ctl::kSaveBmp, ctl::kSaveAscii,
                       ctl::kShowAscii})
            QVERIFY(!IsEnabled(id));
        QVERIFY(IsChecked(ctl::kShowLoaded));
        QCOMPARE(g_view->m_viewMode, display::kLoaded);
    }

    // 按列数…: 120 typed stays 120 and is refused with the limit named, the dialog staying
    // open; the rows start not given, so the columns alone decide.
    void columnsKeepEveryDigit() {
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, MakeBmp("wide.bmp", 800, 300, Stripes)));
        QStringList typed;
        bool stayedOpen = false;
        int rowsAtStart = -1;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<CColumnsDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            rowsAtStart = dialog->RowsBox()->value();
            QLineEdit* box = dialog->ColumnsBox()->findChild<QLineEdit*>();
            box->selectAll();
            QTest::keyClicks(box, "120");
            typed << box->text();
            dialog->accept();
            stayedOpen = dialog->isVisible();
            box->selectAll();
            QTest::keyClicks(box, "80");
            dialog->accept();
        });
        Trigger(cmd::kViewColumns);
        QCOMPARE(typed, QStringList({"120"}));
        QVERIFY(stayedOpen);
        QCOMPARE(rowsAtStart, 0);
        QCOMPARE(
            recorder.Texts(),
            QStringList({"字符图最多 114 列、42 行。\n要更大的字符图，请勾选“查看”菜单中的“更大的"
                         "字符图”。"}));
        // The rates show whole in their boxes, and GO makes 80 columns.
        for (int id : {ctl::kXRate, ctl::kYRate}) {
            const auto* box = qobject_cast<QLineEdit*>(Control(id));
            QVERIFY2(
                box->fontMetrics().horizontalAdvance(box->text()) < box->contentsRect().width() - 2,
                qPrintable(box->text()));
        }
        QVERIFY(ClickGo());
        QVERIFY(started.Frame()->ArtSizeText().startsWith("80×"));
    }

    // Rows given that hold the art narrower than the columns asked for say so.
    void rowsThatHoldTheColumnsSaySo() {
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, m_picture));
        QTimer::singleShot(0, [] {
            auto* dialog = dynamic_cast<CColumnsDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            dialog->ColumnsBox()->setValue(60);
            dialog->RowsBox()->setValue(5);
            dialog->accept();
        });
        Trigger(cmd::kViewColumns);
        const QString said = started.Frame()->MessageText();
        QVERIFY(ClickGo());
        const QStringList size = started.Frame()->ArtSizeText().split("×");
        QCOMPARE(size.size(), 2);
        QCOMPARE(size[1], QString("5"));
        QVERIFY(size[0].toInt() < 60);
        QCOMPARE(said, "5 行放不下所要的列数：字符图为 " + size[0] + " 列");
    }

    // The form is kept at close only by a window whose 记住设置 is on: another window choosing it
    // meanwhile does not make this one write its form over the kept one.
    void rememberedOnlyWhenChosenHere() {
        RememberedForm kept;
        kept.settings.xRate = 0.25;
        WriteRememberedForm(kept);
        SetRememberSettingsChosen(false);
        {
            MessageRecorder recorder;
            StartedApp started;
            SetRememberSettingsChosen(true);  // as another window's 记住设置 does
            TypeInto(ctl::kXRate, "0.5");
            started.app.ExitInstance();
        }
        std::optional<RememberedForm> read = ReadRememberedForm();
        QVERIFY(read.has_value());
        QCOMPARE(read->settings.xRate, 0.25);
        {
            MessageRecorder recorder;
            StartedApp started;  // starts with the choice on, and keeps its form
            QVERIFY(started.Frame()->Action(cmd::kViewRememberSettings)->isChecked());
            TypeInto(ctl::kXRate, "0.5");
            started.app.ExitInstance();
        }
        read = ReadRememberedForm();
        QVERIFY(read.has_value());
        QCOMPARE(read->settings.xRate, 0.5);
        SetRememberSettingsChosen(false);
    }

    // The target and the larger art are kept with the form when 记住设置 is chosen, and only then.
    void targetAndLargerArtAreRememberedWhenChosen() {
        for (const bool chosen : {false, true}) {
            SetRememberSettingsChosen(chosen);
            {
                MessageRecorder recorder;
                StartedApp started;
                Trigger(cmd::kFirstBoardTarget + 1);  // smth
                Trigger(cmd::kViewLargerArt);
                started.app.ExitInstance();
            }
            MessageRecorder recorder;
            StartedApp started;
            QCOMPARE(g_view->BoardName(), chosen ? std::string("smth") : std::string());
            QCOMPARE(started.Frame()->Action(cmd::kFirstBoardTarget + 1)->isChecked(), chosen);
            QCOMPARE(started.Frame()->Action(cmd::kViewLargerArt)->isChecked(), chosen);
            QCOMPARE(g_view->LargerArt(), chosen);
            Trigger(cmd::kFirstBoardTarget);
            if (chosen) Trigger(cmd::kViewLargerArt);
            started.app.ExitInstance();
        }
        SetRememberSettingsChosen(false);
    }

    // Ctrl+wheel zooms about the pointer, the zoom shows in the status line, and the form's
    // controls stay where they are.
    void zoomKeepsThePointUnderThePointer() {
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(FillScreen(started.Frame()));
        QVERIFY(OpenFile(started, MakeBmp("unique.bmp", 800, 600, Unique)));
        QCOMPARE(started.Frame()->ZoomText(), QString("缩放 100%"));
        const QPoint goButton = Control(ctl::kGo)->mapTo(started.Frame(), QPoint(0, 0));
        g_view->SetZoom(3.0);
        // The picture pixel under the pointer at 3:1 stays under it at 4:1.
        const QPoint offset(300, 200);
        const QPoint scroll(AreaBar(Qt::Horizontal)->value(), AreaBar(Qt::Vertical)->value());
        const QPoint under((offset.x() + scroll.x()) / 3, (offset.y() + scroll.y()) / 3);
        QCOMPARE(ShownPixel(offset.y(), offset.x()), Unique(under.y(), under.x()));
        CtrlWheelAt(display::kOrigin + offset, 1);
        QCOMPARE(g_view->Zoom(), 4.0);
        QCOMPARE(ShownPixel(offset.y(), offset.x()), Unique(under.y(), under.x()));
        QVERIFY(AreaBar(Qt::Horizontal)->value() != scroll.x());
        QCOMPARE(started.Frame()->ZoomText(), QString("缩放 400%"));
        CtrlWheelAt(display::kOrigin + offset, -1);
        QCOMPARE(g_view->Zoom(), 3.0);
        QCOMPARE(ShownPixel(offset.y(), offset.x()), Unique(under.y(), under.x()));
        QCOMPARE(started.Frame()->ZoomText(), QString("缩放 300%"));
        QCOMPARE(Control(ctl::kGo)->mapTo(started.Frame(), QPoint(0, 0)), goButton);
        Trigger(cmd::kViewZoomOut);
        QCOMPARE(started.Frame()->ZoomText(), QString("缩放 200%"));
        // A plain wheel over art taller than the area scrolls it.
        AreaBar(Qt::Vertical)->setValue(0);
        QWheelEvent wheel(QPointF(display::kOrigin + offset),
                          g_view->mapToGlobal(QPointF(display::kOrigin + offset)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(g_view, &wheel);
        QVERIFY(AreaBar(Qt::Vertical)->value() > 0);
    }

    // 适合窗口: the picture fills the window in one direction, and no strip of the window colour
    // is left beside or below it.
    void fitWindowLeavesNoStrip() {
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(FillScreen(started.Frame()));
        QVERIFY(OpenFile(started, MakeBmp("banner.bmp", 400, 100, Stripes)));
        Trigger(cmd::kViewFitWindow);
        const double zoom = g_view->Zoom();
        QVERIFY(zoom >= 3.0);
        const int shownHeight = int(100 * zoom);
        const QColor form = g_view->palette().color(QPalette::Window);
        QCOMPARE(ShownPixel(shownHeight + 5, 10), form);
        QCOMPARE(ShownPixel(shownHeight - 1, 10), Stripes(int((shownHeight - 1) / zoom), 3));
        QVERIFY(!AreaBar(Qt::Horizontal)->isVisible() && !AreaBar(Qt::Vertical)->isVisible());
    }

    // Side by side at 1:1: picture and art of 112 columns fit a 1600-pixel screen whole.
    void sideBySideFitsA1600PixelScreen() {
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(FillScreen(started.Frame()));
        QCOMPARE(started.Frame()->screen()->availableGeometry().width(), 1600);
        QVERIFY(OpenFile(started, MakeBmp("side.bmp", 784, 300, Stripes)));
        QVERIFY(ClickGo());
        Trigger(cmd::kViewSideBySide);
        const std::vector<QImage> shown = g_view->ShownPictures();
        QCOMPARE(shown.size(), std::size_t(2));
        QCOMPARE(shown[1].width(), 784);
        QVERIFY(!AreaBar(Qt::Horizontal)->isVisible());
        const int artLeft = 784 + 4;
        QVERIFY(display::kOrigin.x() + artLeft + 784 <= g_view->width());
        QCOMPARE(ShownPixel(20, artLeft + 783), shown[1].pixelColor(783, 20));
    }

    // The bright-white colour box has an outline that shows on the form's light background.
    void brightWhiteBoxIsVisible() {
        StartedApp started;
        QWidget* box = Control(ctl::kFirstColor + 15);
        const QImage shot = box->grab().toImage();
        const QColor form = g_view->palette().color(QPalette::Window);
        const QColor edge = shot.pixelColor(shot.width() - 1, shot.height() / 2);
        QVERIFY(form.lightness() - edge.lightness() >= 64);
        QCOMPARE(shot.pixelColor(shot.width() - 3, shot.height() / 2), QColor(255, 255, 255));
    }

    // A preset or 清空 can be undone (Ctrl+Z where no edit box has the key) and redone (Ctrl+Y):
    // a typed character set is not lost to one click.
    void presetsAndClearCanBeUndone() {
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(!started.Frame()->Action(cmd::kViewUndoCharset)->isEnabled());
        TypeInto(ctl::kCharset, "#*@");
        Click(ctl::kClearCharset);
        QCOMPARE(TextOf(ctl::kCharset), QString());
        Click(ctl::kPresetSingle);
        const QString single = TextOf(ctl::kCharset);
        started.Frame()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(started.Frame()));
        Control(ctl::kGo)->setFocus();
        QTest::keyClick(Control(ctl::kGo), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(TextOf(ctl::kCharset), QString());
        QTest::keyClick(Control(ctl::kGo), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(TextOf(ctl::kCharset), QString("#*@"));
        QVERIFY(!started.Frame()->Action(cmd::kViewUndoCharset)->isEnabled());
        QTest::keyClick(Control(ctl::kGo), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(TextOf(ctl::kCharset), QString());
        Trigger(cmd::kViewRedoCharset);
        QCOMPARE(TextOf(ctl::kCharset), single);
        // A new preset after an undo starts a new history.
        Trigger(cmd::kViewUndoCharset);
        Click(ctl::kPresetTriangles);
        QVERIFY(!started.Frame()->Action(cmd::kViewRedoCharset)->isEnabled());
        // GO takes what the box shows after an undo.
        Trigger(cmd::kViewUndoCharset);
        QCOMPARE(g_view->FormSettings().charsetGbk.empty(), true);
    }

    // With a board target the copies and Save Ascii's files take the board's forms: Big5 on the
    // clipboard beside its Unicode text, UTF-8 for terminals (a file `cat` shows), PNG.
    void targetsDecideCopyAndSaveForms() {
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, m_picture));
        SetColors({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
        Trigger(cmd::kFirstBoardTarget + 2);  // ptt
        QCOMPARE(g_view->BoardName(), std::string("ptt"));
        QVERIFY(ClickGo());
        const QByteArray ans = FileBytes(WorkingFile("ascii.ans"));
        QCOMPARE(ans, QByteArray::fromStdString(g_view->LastResult().ansBytes));
        Click(ctl::kCopy);
        QCOMPARE(ClipboardBytes("text/plain;charset=Big5"), ans);
        QCOMPARE(QApplication::clipboard()->text(),
                 QString::fromStdString(Big5ToUtf8(ans.toStdString(), Big5Variant::Uao)));

        QTemporaryDir folder;
        AnswerFileDialogs(folder.filePath("art.txt"));
        Click(ctl::kSaveAscii);
        QCOMPARE(LastFileDialogRequest().filter,
                 QString("Big5（UAO）版面文字 (*.ans)|*.ans|UTF-8 终端文字 (*.txt)|*.txt|"
                         "HTML 网页 (*.html)|*.html|PNG 图片 (*.png)|*.png|所有文件 (*.*)|*.*||"));
        const QByteArray utf8 = FileBytes(folder.filePath("art.txt").toStdString());
        QVERIFY(!utf8.contains("\x1b\x1b"));
        QVERIFY(utf8.contains("\x1b["));
        QVERIFY(QString::fromUtf8(utf8).toUtf8() == utf8);  // valid UTF-8
        AnswerFileDialogs(folder.filePath("art.png"));
        Click(ctl::kSaveAscii);
        QImage png;
        QVERIFY(png.load(folder.filePath("art.png"), "PNG"));
        QCOMPARE(png.size(), g_view->ShownPictures().front().size());
        AnswerFileDialogs(folder.filePath("art.ans"));
        Click(ctl::kSaveAscii);
        QCOMPARE(FileBytes(folder.filePath("art.ans").toStdString()), ans);

        Trigger(cmd::kFirstBoardTarget + 4);  // terminal
        QCOMPARE(g_view->PaletteName(), std::string("xterm"));
        QVERIFY(ClickGo());
        Click(ctl::kCopy);
        QCOMPARE(QApplication::clipboard()->text().toUtf8(), FileBytes(WorkingFile("ascii.ans")));

        // No target: as it always was.
        Trigger(cmd::kFirstBoardTarget);
        QVERIFY(ClickGo());
        AnswerFileDialogs(folder.filePath("plain.ans"));
        Click(ctl::kSaveAscii);
        QCOMPARE(LastFileDialogRequest().filter,
                 QString("Ansi 文件 (*.ans)|*.ans|所有文件 (*.*)|*.*||"));
        QCOMPARE(FileBytes(folder.filePath("plain.ans").toStdString()),
                 FileBytes(WorkingFile("ascii.ans")));
        QVERIFY(recorder.messages.empty());
    }

    // A board's line budget that the art misses fails GO with the reason (the library's).
    void aMissedLineBudgetSaysWhy() {
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, MakeBmp("budget.bmp", 800, 140, Stripes)));
        SetColors({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
        Trigger(cmd::kFirstBoardTarget + 3);  // maple: 158 bytes a line
        Trigger(cmd::kViewLargerArt);
        TypeInto(ctl::kXRate, "2");  // 228 columns
        QVERIFY(ClickGo());
        QCOMPARE(recorder.messages.size(), std::size_t(1));
        QVERIFY2(recorder.messages[0].text.startsWith("转换过程出现错误！\n"),
                 qPrintable(recorder.messages[0].text));
        QVERIFY(recorder.messages[0].text.contains("158"));
        QVERIFY(!IsEnabled(ctl::kCopy));
    }

    // 更大的字符图 is off at start; on, the art grows past 114 columns and the columns dialog
    // takes the command line's limit.
    void largerArtIsOptIn() {
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(!started.Frame()->Action(cmd::kViewLargerArt)->isChecked());
        QVERIFY(OpenFile(started, MakeBmp("large.bmp", 800, 300, Stripes)));
        TypeInto(ctl::kXRate, "2");
        TypeInto(ctl::kYRate, "2");
        QVERIFY(ClickGo());
        QCOMPARE(started.Frame()->ArtSizeText(), QString("114×42"));
        Trigger(cmd::kViewLargerArt);
        QVERIFY(ClickGo());
        QCOMPARE(started.Frame()->ArtSizeText(), QString("228×42"));
        const QImage art = g_view->ShownPictures().front();
        QCOMPARE(art.size(), QSize(228 * 7, 42 * 14));
        Click(ctl::kShowGrid);
        QCOMPARE(g_view->ShownPictures().front().size(), QSize(1600, 600));
        QTimer::singleShot(0, [] {
            auto* dialog = dynamic_cast<CColumnsDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            dialog->ColumnsBox()->setValue(300);
            dialog->accept();
        });
        Trigger(cmd::kViewColumns);
        QVERIFY(ClickGo());
        QVERIFY(started.Frame()->ArtSizeText().startsWith("300×"));
        QVERIFY(recorder.messages.empty());
    }
};

}  // namespace glyphoria

QTEST_MAIN(glyphoria::BoardArtistTest)
#include "board_artist_test.moc"

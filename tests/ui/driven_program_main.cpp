// The test variant of the desktop program, for the end-to-end tests and the screenshot script in
// a real X server. It is the real program plus environment variables that act for the user:
// GLYPHORIA_TEST_CLICKS="1024 1004" acts in turn once the window is up and the picture named on
// the command line has loaded, each step after the conversion a GO started or the load an open
// started has ended and after the live preview has shown the newest edit:
//   1004        clicks the form's control with this id, through the same click path as the mouse
//   32780       triggers the menu command with this id, as choosing the menu item does
//   1001=0.5    types the text into the form's edit box with this id
//   fit         sizes the window to the form as it has grown (the picture area's zoom)
//   cell=2,5    clicks the Ascii图 art's cell at row 2, column 5 (from 0, at 1:1) with the left
//               button, as the mouse does: 编辑字符图 picks it
//   put=中,6,1,1 puts the character with foreground 6, background 1 and bright (1) or not (0)
//               in 编辑字符图's panel and presses 填充所选
//   save=FILE   presses Save Ascii and answers its dialog with FILE
// GLYPHORIA_TEST_PREVIEW_OUT=FILE.png saves the art the live preview shows,
// GLYPHORIA_TEST_TIMES=1 prints how long each step took until the window had repainted (for
// measuring the live preview in a real window), and GLYPHORIA_TEST_QUIT=1 ends the program after
// that. The installed program has none of this.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <cstdio>

#include "ui/art_editor_panel.h"
#include "ui/glyphoria_app.h"
#include "ui/glyphoria_view.h"
#include "ui/main_frame.h"
#include "ui/picture_display.h"
#include "ui/platform/file_dialogs.h"

namespace glyphoria {

namespace {

void ClickCell(int row, int column) {
    const QPointF at(display::kOrigin + QPoint(column * 7 + 3, row * 14 + 7));
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, at, g_view->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(g_view, &event);
    }
}

void PutCharacter(const QStringList& fields) {
    if (fields.size() != 4 || g_view->Editor() == nullptr || fields[0].isEmpty()) return;
    CellPaint paint;
    paint.character = fields[0].toUcs4().front();
    paint.colors.foreground = static_cast<std::uint8_t>(fields[1].toInt());
    paint.colors.background = static_cast<std::uint8_t>(fields[2].toInt());
    paint.colors.bright = fields[3] == "1";
    g_view->Editor()->SetPaint(paint);
    g_view->OnFillSelection();
}

// The steps that act on the edited art and the saves; false for any other step.
bool ActOnArt(const QString& step) {
    const QString name = step.section('=', 0, 0);
    const QString value = step.section('=', 1);
    if (name == "cell") {
        ClickCell(value.section(',', 0, 0).toInt(), value.section(',', 1, 1).toInt());
    } else if (name == "put") {
        PutCharacter(value.split(','));
    } else if (name == "save") {
        SetFileDialogHook([value](const FileDialogRequest&) { return std::optional(value); });
        g_view->OnSaveAscii();
        SetFileDialogHook({});
    } else {
        return false;
    }
    return true;
}

void Act(const QString& step) {
    CMainFrame* frame = g_app->MainFrame();
    if (step == "fit") return frame->ResizeParentToFit();
    if (ActOnArt(step)) return;
    const int id = step.section('=', 0, 0).toInt();
    if (step.contains('=')) {
        if (auto* box = qobject_cast<QLineEdit*>(g_view->GetDlgItem(id)))
            box->setText(step.section('=', 1));
    } else if (auto* button = qobject_cast<QAbstractButton*>(g_view->GetDlgItem(id))) {
        button->click();
    } else if (QAction* command = frame->Action(id)) {
        command->trigger();
    }
}

bool Busy() {
    const CLivePreview* preview = g_view->Preview();
    return g_view->IsConverting() || g_view->IsLoading() ||
           (preview != nullptr && preview->Pending());
}

void WaitWhileBusy() {
    while (Busy()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void RunTestClicks() {
    const QStringList steps =
        qEnvironmentVariable("GLYPHORIA_TEST_CLICKS").split(' ', Qt::SkipEmptyParts);
    const bool printTimes = qEnvironmentVariableIntValue("GLYPHORIA_TEST_TIMES") == 1;
    WaitWhileBusy();
    for (const QString& step : steps) {
        QElapsedTimer took;
        took.start();
        Act(step);
        WaitWhileBusy();
        g_view->repaint();
        if (printTimes) std::printf("%s: %lld ms\n", qPrintable(step), took.elapsed());
    }
    const QString previewOut = qEnvironmentVariable("GLYPHORIA_TEST_PREVIEW_OUT");
    if (!previewOut.isEmpty() && g_view->PreviewShown())
        g_view->ShownPreview().art.save(previewOut);
    if (qEnvironmentVariableIntValue("GLYPHORIA_TEST_QUIT") == 1) QApplication::quit();
}

}  // namespace

}  // namespace glyphoria

int main(int argc, char* argv[]) {
    using namespace glyphoria;
    return RunGlyphoria(argc, argv, RunTestClicks);
}

// The test variant of the desktop program, for the end-to-end test and the screenshot script in
// a real X server. It is the real program plus two environment variables that act for the user:
// GLYPHORIA_TEST_CLICKS="1024 1004" clicks the form's controls with these ids in turn once the
// window is up, through the same click path as the mouse, each after the conversion a GO started
// has ended; GLYPHORIA_TEST_QUIT=1 ends the program after that. The installed program has
// neither.
#include <QAbstractButton>
#include <QApplication>

#include "ui/glyphoria_app.h"
#include "ui/glyphoria_view.h"

namespace {
void RunTestClicks() {
    const QStringList ids =
        qEnvironmentVariable("GLYPHORIA_TEST_CLICKS").split(' ', Qt::SkipEmptyParts);
    for (const QString& id : ids) {
        if (auto* button = qobject_cast<QAbstractButton*>(g_view->GetDlgItem(id.toInt())))
            button->click();
        while (g_view->IsConverting())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (qEnvironmentVariableIntValue("GLYPHORIA_TEST_QUIT") == 1) QApplication::quit();
}
}  // namespace

int main(int argc, char* argv[]) {
    return RunGlyphoria(argc, argv, RunTestClicks);
}

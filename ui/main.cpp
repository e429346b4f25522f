// The desktop program's entry point.
//
// GLYPHORIA_PRESS_GO_AND_QUIT=1 is a hook for the end-to-end test in a real X server: once the
// window is up, GO is clicked as the user would click it, and the program then quits.
#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

#include "res/ui/form_template.h"
#include "ui/glyphoria_app.h"
#include "ui/glyphoria_view.h"
#include "ui/main_frame.h"

namespace {
void PressGoAndQuit() {
    if (auto* go = qobject_cast<QAbstractButton*>(g_view->GetDlgItem(ctl::kGo))) go->click();
    QApplication::quit();
}
}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    CGlyphoriaApp app;
    if (!app.InitInstance(QApplication::arguments().mid(1))) return 1;
    if (qEnvironmentVariableIntValue("GLYPHORIA_PRESS_GO_AND_QUIT") == 1)
        QTimer::singleShot(0, &application, PressGoAndQuit);
    return application.exec();
}

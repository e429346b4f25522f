// The desktop program's entry point.
//
// Two environment variables drive the program for the end-to-end test and the screenshot
// script, in a real X server: GLYPHORIA_TEST_CLICKS="1024 1004" clicks the form's controls with
// these ids in turn once the window is up, through the same click path as the mouse;
// GLYPHORIA_TEST_QUIT=1 ends the program after that.
#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

#include "ui/glyphoria_app.h"
#include "ui/glyphoria_view.h"

namespace {
void RunTestClicks() {
    const QStringList ids =
        qEnvironmentVariable("GLYPHORIA_TEST_CLICKS").split(' ', Qt::SkipEmptyParts);
    for (const QString& id : ids)
        if (auto* button = qobject_cast<QAbstractButton*>(g_view->GetDlgItem(id.toInt())))
            button->click();
    if (qEnvironmentVariableIntValue("GLYPHORIA_TEST_QUIT") == 1) QApplication::quit();
}
}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    CGlyphoriaApp app;
    if (!app.InitInstance(QApplication::arguments().mid(1))) return 1;
    if (qEnvironmentVariableIsSet("GLYPHORIA_TEST_CLICKS") ||
        qEnvironmentVariableIsSet("GLYPHORIA_TEST_QUIT"))
        QTimer::singleShot(0, &application, RunTestClicks);
    return application.exec();
}

/*
 * Builds the icons from XPM arrays compiled into the program, so no image file is read at run
 * time.
 */
#include "ui/app_icons.h"

#include <QPixmap>

#include "res/ui/icons/glyphoria_app_16.xpm"
#include "res/ui/icons/glyphoria_app_32.xpm"
#include "res/ui/icons/glyphoria_doc_16.xpm"
#include "res/ui/icons/glyphoria_doc_32.xpm"

namespace glyphoria {

namespace {
// Holds both sizes so that Qt can pick by the size requested; QPixmap needs the GUI application to
// exist first.
QIcon IconOf(const char* const* large, const char* const* small) {
    QIcon icon;
    icon.addPixmap(QPixmap(large));
    icon.addPixmap(QPixmap(small));
    return icon;
}
}  // namespace

QIcon ApplicationIcon() {
    return IconOf(glyphoria_app_32, glyphoria_app_16);
}

QIcon DocumentTypeIcon() {
    return IconOf(glyphoria_doc_32, glyphoria_doc_16);
}

}  // namespace glyphoria

// The program's icons, drawn for it in 16 colours at 32 x 32 and 16 x 16.
#pragma once

#include <QIcon>

namespace glyphoria {

QIcon ApplicationIcon();   // icon 128: the window and the program
QIcon DocumentTypeIcon();  // icon 129: BMP files opened with the program

}  // namespace glyphoria

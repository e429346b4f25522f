// Finding the Qt decoder at run time. The library is opened only when a file needs it, so a
// program that meets only BMP files never loads Qt.
#pragma once

#include "picture/qt_decoder.h"

// The decoder: the one set with SetQtDecoder, else libglyphoria_qtdecode.so from the program's
// own folder, else from the installed library folder. Null when none can be loaded. The first
// call opens the library; calls from several threads are safe.
QtDecodeFunction QtDecoder();

// Uses `decode` instead of looking for the library (a program linked with the decoder).
void SetQtDecoder(QtDecodeFunction decode);

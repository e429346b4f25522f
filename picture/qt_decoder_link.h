// Finding the Qt decoder at run time. The library is opened only when a file needs it, so a
// program that meets only BMP files never loads Qt.
#pragma once

#include <string>

#include "picture/qt_decoder.h"

namespace glyphoria {

// The decoder: the one set with SetQtDecoder, else libglyphoria_qtdecode.so found relative to the
// file this code was loaded from (the program, or libglyphoria.so): beside it (a build tree),
// then in the library folder of an installation seen from there, so an installation under any
// prefix, or a moved one, finds its own decoder. Null when none can be loaded. The first call
// opens the library; calls from several threads are safe.
QtDecodeFunction QtDecoder();

// Uses `decode` instead of looking for the library (a program linked with the decoder).
void SetQtDecoder(QtDecodeFunction decode);

// Empty while the decoder is available or not yet looked for; after a failed search, which
// library is missing and the folders it was looked for in, for the user's message.
std::string QtDecoderMissing();

}  // namespace glyphoria

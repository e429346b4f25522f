// The first row of every table of picture decoders: the engine's own BMP reader, which reads a
// BMP file straight into the picture, exactly as the desktop program loads it, held to the limits.
#pragma once

#include "picture/picture_decoders.h"

namespace glyphoria {

PictureDecoder OwnBmpDecoder();

}  // namespace glyphoria

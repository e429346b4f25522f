// The browser has no libpng: the page makes the art's PNG file from Converter::ArtPicture on a
// canvas, so the library's own PNG bytes are not offered here (ArtPng gives none).
#include "picture/png_encoder.h"

namespace glyphoria {

std::string PngFileBytes(int, int, const PixelRaster&) {
    return {};
}

}  // namespace glyphoria

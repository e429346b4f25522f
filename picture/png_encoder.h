// The picture of the art as a PNG file: 8-bit RGB, compressed, a fraction of the BMP's size
// (the art is flat areas of sixteen colours). The pixels are exactly those of the BMP file.
#pragma once

#include <string>

#include "engine/raster.h"

namespace glyphoria {

// The PNG file of the top-left width x height rectangle of `raster` (blue, green, red pixels);
// empty when memory or libpng fails, or for a picture without pixels.
std::string PngFileBytes(int width, int height, const PixelRaster& raster);

}  // namespace glyphoria

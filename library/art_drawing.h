// The cells drawn as Glyphoria draws a conversion's art: each character's glyph from the font
// block, ink in the foreground colour (bright: entry + 8), the rest in the background colour.
#pragma once

#include <string>

#include "engine/raster.h"
#include "glyphoria/glyphoria.hpp"

namespace glyphoria {

struct ArtRaster {
    PixelRaster raster{0, 0};  // blue, green, red, as the BMP and PNG writers take it
    int width = 0;
    int height = 0;
    std::string error;  // why it was not drawn: too large
};

// Characters without a glyph (no GBK code, or half-width beyond ASCII) are drawn as a space.
// Grids beyond kMaxArtColumns x kMaxArtRows characters are refused.
ArtRaster DrawArtRaster(const ArtGrid& grid, const PaletteColors& palette);

}  // namespace glyphoria

// Draws parsed escape-coded text as the converter draws "ascii.bmp": every terminal column is 7
// pixels wide and every row 14 pixels high, ink in the cell's foreground palette colour and the
// rest in its background colour.
//
// Glyph shapes come from the project's glyph font block: a single GBK byte from cell (c, c), a
// double-byte code from its cell, 14 pixels wide. Characters of UTF-8 text are drawn the same way
// after conversion to GBK, except the shapes GBK lacks or draws too wide for one column, which are
// drawn from their geometry: the block elements U+2580..U+259F, the braille patterns and the
// sextants. A double-byte glyph in a one-column cell is squeezed to 7 pixels (a column pair inked
// where either is). A character without any shape is drawn as background and counted.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/raster.h"
#include "tools/artscore/art_text.h"

namespace glyphoria {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // red, green, blue, rows top-down
};

struct RenderedArt {
    RgbImage image;  // Columns() x 7 by rows x 14 pixels; cells beyond a row's end are black
    int unknownCharacters = 0;
};

// Colours are drawn from `palette` (blue, green, red), ours unless told.
RenderedArt RenderArt(const ArtText& text, const std::uint8_t* fontBlock,
                      const std::array<PaletteEntry, 16>& palette = g_palette);

}  // namespace glyphoria

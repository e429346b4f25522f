// The 16 colours a conversion matches the picture against and draws its art in: index 0..7 are
// text-mode colours 0..7, 8 + n the bright form of colour n (the board's SGR 1 with 3n). Each
// entry is stored blue, green, red, as the rasters hold pixels.
#pragma once

#include <array>
#include <cstdint>

namespace glyphoria {

using PaletteEntry = std::array<std::uint8_t, 3>;
using Palette = std::array<PaletteEntry, 16>;

// The classic text-mode table the BBS clients draw (PCMan and its descendants, the Windows
// console's legacy table): the default palette, whose colour tables are built into the program.
extern const Palette g_palette;

}  // namespace glyphoria

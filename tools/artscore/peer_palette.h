// The 16 colours chafa assumes a terminal draws when it picks colours for a 16-colour palette
// (its fixed table, which differs from ours most in colour 8: (64,64,64) instead of
// (128,128,128)). Drawing chafa's text with these shows what chafa aimed for; drawing it with
// ours shows what it looks like where our palette holds. Stored blue, green, red like g_palette.
#pragma once

#include <array>

#include "engine/raster.h"

namespace glyphoria {

extern const std::array<PaletteEntry, 16> g_chafaPalette;

}  // namespace glyphoria

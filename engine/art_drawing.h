// The art picture: every cell's glyph drawn in its colours. A conversion stores cells only; the
// picture is drawn from them when a file or a view asks for it (CConverter::DrawnArt), or cell
// by cell while converting when error diffusion needs the drawn pixels.
#pragma once

#include "engine/char_cell.h"
#include "engine/converter.h"
#include "engine/raster.h"

namespace glyphoria {

// Draws `halfCells` half-cells (1 or 2) of `mask` at half-cell `position` of `band`, each half in
// the colours of its own cell (cells[0], cells[1]): a two-colour character's halves differ.
void DrawGlyphCells(PixelRaster& art, const Palette& palette, int band, int position, int halfCells,
                    const GlyphMask& mask, const CharCell* cells);

// Draws every cell of `cells` into `art`, which must hold their size, in `palette`: each
// character with the glyph of `glyphs`' character set for it (a character without one shows
// its background, as a space), bands on up to `workers` threads of `glyphs`' pool.
void DrawAllCells(const CConverter& glyphs, const CellGrid& cells, const Palette& palette,
                  PixelRaster& art, int workers = 1);

}  // namespace glyphoria

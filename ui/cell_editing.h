// Edits of an art's cells by column, as the Ascii图 view's pointer finds them: a character with
// its colours put at a column (a full-width one takes two), and a rectangle filled with it. A
// full-width character partly covered by a new one leaves a space, in its colours, in the column
// it keeps, so every other character stays in its column.
#pragma once

#include <cstddef>
#include <optional>

#include "glyphoria/glyphoria.hpp"

namespace glyphoria {

// A character and its colours as the editor puts them.
struct CellPaint {
    char32_t character = U' ';
    CellColors colors;
};

// Inclusive, in rows and columns (a full-width character's two columns both count).
struct CellRect {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

// The boards write every character beyond ASCII in two bytes, shown two columns wide.
bool IsWideCharacter(char32_t character);

// The character covering `column` of the row: its index and the column it starts at; none
// beyond the row's end.
struct CellSpot {
    std::size_t index = 0;
    int startColumn = 0;
};
std::optional<CellSpot> CellAtColumn(const GridRow& row, int column);

// Puts `paint` at `column` of row `row` (at the start of the character covering it), padding a
// short row with spaces; false, with the grid untouched, when nothing changes or the row or
// column is outside the grid's rows and widest row.
bool PaintCell(ArtGrid& grid, int row, int column, const CellPaint& paint);

// Fills the rectangle (clipped to the grid) with the character, left to right from its left
// column; a full-width character that would cross the right edge is left out, except in a
// rectangle one column wide (a picked cell), which takes one. False when nothing changes.
bool FillCells(ArtGrid& grid, const CellRect& rect, const CellPaint& paint);

}  // namespace glyphoria

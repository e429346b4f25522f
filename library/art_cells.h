// Between the engine's cell grid (engine/char_cell.h: GBK bytes, a cell per column) and the
// public one (glyphoria/cells.hpp: code points, a cell per character).
#pragma once

#include <string>
#include <vector>

#include "engine/converter.h"
#include "glyphoria/glyphoria.hpp"

namespace glyphoria {

// The cells of the converter's last art, as far as AnsiText writes them.
ArtGrid ArtGridOf(const CConverter& converter);

// A row as the engine's cells and the GBK text of its characters (for ParseCharset); the reason,
// naming line `line` (from 1) and the column, when a character has no GBK code or is a control
// character.
struct EngineRow {
    std::vector<CharCell> cells;
    std::string charsetGbk;
    std::string error;
};
EngineRow EngineRowOf(const GridRow& row, int line);

// The colours of an engine cell, and back.
CellColors ColorsOf(const CharCell& cell);
void SetColors(CharCell& cell, int character, const CellColors& colors);

}  // namespace glyphoria

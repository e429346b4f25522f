/*
 * Storage, comparison and escape text for the converted cells. The grid is one flat row-major
 * vector, so a row is reached by multiplying the band by the cells per row. The comparison tells
 * whether a cell needs the escape text built here.
 */
#include "engine/char_cell.h"

#include <algorithm>
#include <cstdio>

namespace glyphoria {

void CellGrid::Resize(int bands, int cellsPerRow) {
    bands = std::max(bands, 0);
    cellsPerRow = std::max(cellsPerRow, 0);
    const std::size_t size =
        static_cast<std::size_t>(bands) * static_cast<std::size_t>(cellsPerRow);
    // Sizes change only after this step, so a failed allocation leaves cells and dimensions in
    // agreement.
    if (size > m_cells.capacity()) {
        std::vector<CharCell> larger(size);  // allocated before the old memory goes
        m_cells.swap(larger);
    } else {
        m_cells.resize(size);
    }
    m_bands = bands;
    m_cellsPerRow = cellsPerRow;
}

void CharCell::Set(int ch, int fg, int bg, int bright, int underline, int blink) {
    m_char = ch;
    m_fg = fg;
    m_bg = bg;
    m_bright = bright;
    m_underline = underline;
    m_blink = blink;
}

bool CharCell::SameAttributes(const CharCell& previous, const CharCell& current) {
    if (previous.m_underline != current.m_underline) return false;
    if (previous.m_bg != current.m_bg) return false;
    // Underline and background already match here, so a space differing only in foreground,
    // brightness or blink passes.
    if (current.m_char == ' ') return true;  // a space shows only its background
    return previous.m_fg == current.m_fg && previous.m_bright == current.m_bright &&
           previous.m_blink == current.m_blink;
}

CharCell::EscapeBuffer CharCell::EscapeText(const CharCell& cell) {
    EscapeBuffer text{};
    // The leading 0 resets earlier attributes, so only the set ones are listed: bright 1,
    // background 0, foreground 1 gives "[0;1;40;31m" after two escape bytes.
    std::snprintf(text.data(), text.size(), "%c%c[0;%s%s%s4%d;3%dm", 27, 27,
                  cell.m_bright ? "1;" : "", cell.m_underline ? "4;" : "", cell.m_blink ? "5;" : "",
                  cell.m_bg, cell.m_fg);
    return text;
}

bool operator==(const CharCell& a, const CharCell& b) {
    return a.m_char == b.m_char && a.m_fg == b.m_fg && a.m_bg == b.m_bg &&
           a.m_bright == b.m_bright && a.m_underline == b.m_underline && a.m_blink == b.m_blink;
}

}  // namespace glyphoria

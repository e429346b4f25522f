// The converted text: one CharCell per half-cell, in a CellGrid that the band converters fill and
// the text writer reads.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace glyphoria {

// One converted character position. A double-byte character takes two cells, lead then trail.
struct CharCell {
    int m_char = 0;       // the byte as a signed 8-bit value: 0x80..0xFF are negative
    int m_fg = 0;         // foreground colour 0..7; m_bright adds 8 to it
    int m_bg = 0;         // background colour 0..7
    int m_bright = 0;     // 1: the bright foreground (palette entry m_fg + 8)
    int m_underline = 0;  // the converters leave it 0; the text writer honours it
    int m_blink = 0;      // the converters leave it 0; the text writer honours it

    void Set(int ch, int fg, int bg, int bright, int underline, int blink);
    // Whether `current` may follow `previous` in the text without an escape sequence of its own.
    static bool SameAttributes(const CharCell& previous, const CharCell& current);
    // The cell's escape sequence; the longest is 17 characters.
    using EscapeBuffer = std::array<char, 18>;
    static EscapeBuffer EscapeText(const CharCell& cell);
};

bool operator==(const CharCell& a, const CharCell& b);

// Row r holds band r, cell i half-cell i of it.
class CellGrid {
  public:
    // Room for `bands` rows of `cellsPerRow` cells; the cells are unspecified afterwards. Throws
    // std::bad_alloc when the memory cannot be had, leaving the grid as it was.
    void Resize(int bands, int cellsPerRow);
    CharCell* Row(int band) { return m_cells.data() + Offset(band); }
    const CharCell* Row(int band) const { return m_cells.data() + Offset(band); }
    int Bands() const { return m_bands; }
    int CellsPerRow() const { return m_cellsPerRow; }

  private:
    std::size_t Offset(int band) const {
        return static_cast<std::size_t>(band) * static_cast<std::size_t>(m_cellsPerRow);
    }
    std::vector<CharCell> m_cells;
    int m_bands = 0;
    int m_cellsPerRow = 0;
};

}  // namespace glyphoria

// The converted text: one CharCell per half-cell, in the process-wide grid g_cellGrid that the
// band converters fill and the text writer reads.
#pragma once

#include <array>

#include "engine/raster.h"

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
    // The cell's escape sequence, in a process-wide buffer that the next call overwrites.
    static const char* EscapeText(const CharCell& cell);
};

bool operator==(const CharCell& a, const CharCell& b);

using CellRow = std::array<CharCell, kRasterWidth>;
extern std::array<CellRow, kRasterHeight> g_cellGrid;  // row r = band r; cell i = half-cell i

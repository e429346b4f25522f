// Escape-coded colour text read into a grid of character cells, as a terminal would lay it out.
//
// Two encodings: Glyphoria's own "ascii.ans" (GBK bytes, every escape sequence with a doubled
// ESC, CR LF line ends) and a peer's UTF-8 output (single ESC). Only the colour sequences
// (SGR, "ESC [ ... m") matter; every other sequence is skipped. Colours are palette indices 0..15:
// 30..37 and 40..47 select entries 0..7, 90..97 and 100..107 entries 8..15, bold (1) brightens
// the foreground, and "38;5;n" / "48;5;n" with n below 16 select entry n. A reset gives light
// grey (7) on black (0), a terminal's default.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace glyphoria {

enum class ArtEncoding { Gbk, Utf8 };

struct ArtCell {
    int columns = 1;         // terminal columns taken: 1 (7 pixels) or 2 (14 pixels)
    std::uint16_t gbk = 0;   // GBK input: the byte, or lead * 256 + trail for a double byte
    char32_t codePoint = 0;  // UTF-8 input: the character
    int fg = 7;
    int bg = 0;
};

struct ArtText {
    std::vector<std::vector<ArtCell>> rows;
    int Columns() const;  // the widest row, in terminal columns
};

// Text with a doubled ESC anywhere is Glyphoria's own GBK text; anything else is read as UTF-8.
ArtEncoding GuessEncoding(std::string_view bytes);
ArtText ParseArtText(std::string_view bytes, ArtEncoding encoding);

// Terminal columns of a character: 2 for East Asian wide characters, else 1.
int TerminalColumns(char32_t codePoint);

}  // namespace glyphoria

// The art as cells: rows of characters, each with its colours, as a board client shows them. A
// conversion gives its cells (Converter::Cells), the art reader reads them from board text
// (ReadArt), and the writers turn any grid, edited or not, into the text of every target
// (WriteArtText), a picture (DrawArt) or an HTML page (ArtHtml).
#pragma once

#if !defined(GLYPHORIA_INSIDE_HPP)
#error "Only <glyphoria/glyphoria.hpp> can be included directly."
#endif

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace glyphoria {

// The colours of a character or of one half of a full-width one, as board colour numbers.
struct CellColors {
    std::uint8_t foreground = 7;  // 0..7; drawn as palette entry foreground + 8 when bright
    std::uint8_t background = 0;  // 0..7
    bool bright = false;  // SGR 1
    bool blink = false;   // SGR 5
};

inline bool operator==(const CellColors& a, const CellColors& b) {
    return a.foreground == b.foreground && a.background == b.background && a.bright == b.bright &&
           a.blink == b.blink;
}
inline bool operator!=(const CellColors& a, const CellColors& b) {
    return !(a == b);
}

// One character of a row: one column, or two when `wide` (a double-byte character of the boards).
struct GridCell {
    char32_t character = U' ';  // a Unicode code point
    bool wide = false;
    CellColors colors;  // the character's, or its left half's when it has two colours
    CellColors right;   // a wide character's right half: the same as `colors` unless it has two
    bool TwoColors() const { return wide && colors != right; }
};

inline bool operator==(const GridCell& a, const GridCell& b) {
    return a.character == b.character && a.wide == b.wide && a.colors == b.colors &&
           a.right == b.right;
}
inline bool operator!=(const GridCell& a, const GridCell& b) {
    return !(a == b);
}

using GridRow = std::vector<GridCell>;

struct ArtGrid {
    std::vector<GridRow> rows;
    // The columns of row `row` (a wide character counts two) and of the widest row.
    GLYPHORIA_API int ColumnsOf(std::size_t row) const;
    GLYPHORIA_API int Columns() const;
};

inline bool operator==(const ArtGrid& a, const ArtGrid& b) {
    return a.rows == b.rows;
}

// The text of a grid for a target, or why it cannot be written.
struct GridText {
    std::string text;
    std::string error;  // names the line and column: a character the target's encoding lacks, a
                        // line beyond the board's budget
    bool Ok() const { return error.empty(); }
};

enum class Encoding;  // glyphoria.hpp

// The grid written as a Converter with `settings` writes its art's Text(encoding): the GBK text
// of ascii.ans, the terminal's UTF-8 text, or the text of the settings' board (its encoding,
// escapes, shortest codes and two-colour form). A conversion's cells give exactly the
// conversion's text. A line beyond a board's budget is refused, naming it.
GLYPHORIA_API GridText WriteArtText(const ArtGrid& grid, const ConversionSettings& settings,
                                   Encoding encoding);

// A grid fitted to the line budget of the settings' board: each line whose text would exceed it
// chosen anew, as a conversion for that board chooses, from the line as DrawArt draws it (with
// the grid's own characters and the settings' colours); every other line as it was.
struct FittedGrid {
    ArtGrid grid;
    std::vector<int> rechosenLines;  // counted from 1
    std::string error;               // why it cannot fit: the art is too wide for the budget
    bool Ok() const { return error.empty(); }
};
GLYPHORIA_API FittedGrid FitToLineBudget(const ArtGrid& grid, const ConversionSettings& settings);

// How board text is encoded; Detect tells GBK, Big5 and UTF-8 apart by the bytes.
enum class ArtFileEncoding { Detect, Gbk, Big5, Utf8 };

// The bounds the reader keeps: input beyond maxBytes is refused before it is read; longer lines
// and more rows than these are refused, naming the line.
struct ArtReadLimits {
    // Far beyond any art (a screen of 80 x 24 colour cells is 10 to 30 KB), while the cells
    // read from it (at most 16 bytes for each byte) stay within 128 MiB.
    std::size_t maxBytes = std::size_t{8} << 20;
    int maxColumns = 4000;
    int maxRows = 65530;  // PTT's editor's line limit
};

struct ArtReading {
    ArtGrid grid;
    ArtFileEncoding encoding = ArtFileEncoding::Detect;  // the one read: given or detected
    bool encodingCertain = true;  // false: detection had no byte that tells GBK and Big5 apart
    int skippedSequences = 0;     // escape sequences other than colours, left out
    int invalidCharacters = 0;    // bytes of no character of the encoding, read as U+FFFD
    std::string error;            // why the text was refused; the grid is empty then
    bool Ok() const { return error.empty(); }
};

// How UTF-8 art draws the characters of East Asian ambiguous width that the boards write in two
// bytes (blocks, bars, triangles, shapes, Greek and Cyrillic): one column each, as most terminals
// do (Glyphoria's terminal text then gives a full-width cell two of them), or two, as CJK
// terminals do (its text with cjk-width).
enum class AmbiguousColumns { One, Two };

// Reads board art as a board client shows it: GBK, Big5 with UAO or UTF-8; ESC single, doubled
// or written "*[" as PTT's raw view shows it; SGR in every form boards write (partial codes,
// ESC[m, empty parameters, bold as bright, blink, 7 reverse, 22/39/49, 90..97 and 100..107),
// colours between the two bytes of a double-byte character for its right half, PTT's SGR 66;
// lines ending in CR LF, LF or CR.
GLYPHORIA_API ArtReading ReadArt(std::string_view bytes, ArtFileEncoding encoding,
                                 const ArtReadLimits& limits = {},
                                 AmbiguousColumns ambiguous = AmbiguousColumns::One);

// The grid drawn with Glyphoria's font in `palette`, 7 x 14 pixels a column; rows shorter than
// the widest are filled with the palette's black.
struct Picture;  // glyphoria.hpp
GLYPHORIA_API Picture DrawArt(const ArtGrid& grid, const PaletteColors& palette);

// A self-contained HTML page of the grid: each run of cells a span in the palette's colours, a
// monospace font stack whose CJK characters take two columns, nothing loaded from outside.
GLYPHORIA_API std::string ArtHtml(const ArtGrid& grid, const PaletteColors& palette,
                                  std::string_view title);

}  // namespace glyphoria

// Bands for a bulletin board: every line within the board's budget of stored bytes, colour codes
// included, and on boards that draw them, two-colour characters (each 7-pixel half of a
// double-byte character with colours of its own).
//
// A band is first converted as for any text; when its line, written with the shortest codes,
// fits the budget it stays as it is. Otherwise the band is chosen again by an exact search over
// the positions of the band and the colours the terminal shows there: at every position each
// character in each pair of colours, reached from each state by the shortest sequence, scored
// as its pixels' match minus a weight times the bytes. The weight is searched until the line
// fits; the smallest weight that fits keeps the most of the picture.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/band_converter.h"
#include "engine/colour_codes.h"

namespace glyphoria {

// What the glyphs of the converter's character set show, half by half.
struct GlyphHalves {
    explicit GlyphHalves(const CConverter& converter);
    using RowBits = std::array<std::uint8_t, kCellHeight>;
    std::vector<RowBits> single, left, right;  // right: columns 7..13 of a double-byte glyph
    std::vector<std::uint8_t> singleShown, leftShown, rightShown, doubleShown;
    // The ink of each glyph's 7 x 7 blocks (area term): a single-byte glyph's top and bottom, a
    // double-byte glyph's left top, left bottom, right top, right bottom.
    using BlockCounts = std::array<std::uint8_t, kMaxCellBlocks>;
    std::vector<BlockCounts> singleBlocks, doubleBlocks;
};

enum class BandOutcome { Stored, NoRoom, OutOfMemory };

// The bands of one conversion for the converter's line code, from any thread; none without board
// text.
class BoardBands {
  public:
    explicit BoardBands(const CConverter& converter);
    bool Active() const { return m_code.boardText; }
    // Whether a line of n half-cells can fit the budget at all, so that a conversion that cannot
    // is refused before any band is searched.
    bool LinesCanFit(const CConverter& converter, int n) const;
    // Chooses, stores and draws `band` (see ConvertBoardBand); a failure is kept for Outcome.
    void Convert(CConverter& converter, int band, const BandCandidates& standard,
                 const int* standardPath, int n);
    // Stored when every band was; otherwise the first failure.
    BandOutcome Outcome() const;

  private:
    LineCode m_code;
    std::optional<GlyphHalves> m_glyphs;
    mutable std::atomic<int> m_outcome{static_cast<int>(BandOutcome::Stored)};
};

// Chooses, stores and draws one band for `code`. `standard` and `standardPath` are the band as
// converted for any text. NoRoom: even the fewest bytes do not fit (the art is too wide for the
// budget); nothing is stored then.
BandOutcome ConvertBoardBand(CConverter& converter, const LineCode& code, const GlyphHalves& glyphs,
                             int band, const BandCandidates& standard, const int* standardPath,
                             int n);

}  // namespace glyphoria

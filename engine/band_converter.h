// Shared pieces of band conversion: the band geometry, and storing and drawing a band's chosen
// characters. Used by every implementation of ConvertBands so they cannot drift apart.
#pragma once

#include <array>
#include <vector>

#include "engine/converter.h"

namespace glyphoria {

// Half-cells per band: (scaledWidth / 14) x 2. The drawn width, and so the art width, is 7 x that.
// A width under one double-byte cell, negative ones included (far negative offsets), gives none.
inline int HalfCellsPerBand(int scaledWidth) {
    return scaledWidth >= kFullCellWidth ? scaledWidth / kFullCellWidth * 2 : 0;
}

// Bands of a scaled picture: scaledHeight / 14, and none for a height under one band (negative
// ones included), so the art height is never negative.
inline int BandCount(int scaledHeight) {
    return scaledHeight >= kCellHeight ? scaledHeight / kCellHeight : 0;
}

// One band's candidates: for every half-cell the best single and the best double starting there.
struct BandCandidates {
    explicit BandCandidates(int halfCells)
        : singleScore(Size(halfCells)),
          singleGlyph(Size(halfCells)),
          singleCell(Size(halfCells)),
          doubleScore(Size(halfCells)),
          doubleGlyph(Size(halfCells)),
          doubleCell(Size(halfCells)) {}
    static std::size_t Size(int halfCells) { return static_cast<std::size_t>(halfCells); }

    std::vector<int> singleScore;
    std::vector<int> singleGlyph;
    std::vector<CharCell> singleCell;
    std::vector<int> doubleScore;
    std::vector<int> doubleGlyph;
    std::vector<std::array<CharCell, 2>> doubleCell;  // lead, trail
};

// Fills the cell(s) of a candidate from its set entry and colours (foreground 0..15).
void SetSingleCell(CharCell& cell, std::uint8_t ch, int fg, int bg);
void SetDoubleCells(std::array<CharCell, 2>& cells, const DoubleChar& pair, int fg, int bg);

// Writes the characters along bestPath into row `band` of the converter's cell grid, and draws
// them into its art raster when the conversion draws as it goes (DrawsWhileConverting). Threads
// may store different bands at once.
void StoreAndDrawBand(CConverter& converter, int band, const BandCandidates& candidates,
                      const int* bestPath, int n);

// Stores and draws the one candidate of `halfCells` (1: single, 2: double) at `position`.
void StoreAndDrawCell(CConverter& converter, int band, const BandCandidates& candidates,
                      int position, int halfCells);

// Reports "y:%d/%d" for a finished band to the converter's sink.
void ReportBandProgress(const CConverter& converter, int band, int bands);

}  // namespace glyphoria

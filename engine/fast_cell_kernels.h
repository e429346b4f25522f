// The fast cell scorers: for every half-cell of one band, the best single-byte glyph and the best
// double-byte glyph starting there, with their colours, exactly as BestGlyph would choose them.
//
// How they get there: each pixel's distances to all 16 colours form one vector of 16 lanes. For
// every cell row the scorer sums the pixels of every subset of columns 0..3 and of columns 4..6
// (a "nibble table"), once per half-cell. A glyph's ink sums for all colours at once are then a
// few table reads added up (FastScoringPlan lists which), its background sums are the cell total
// minus the ink sums, and the best colours are lane minima. Large character sets (hundreds of
// Chinese characters) read a "row table" instead: the sums of every subset of a row's 7 columns,
// one read per glyph row rather than two, for a table that costs more to build. All sums stay
// within 16 bits: a 196-pixel cell at most 167 from a colour (the largest entry either table may
// hold) sums to 32,732.
//
// Four neighbouring half-cells are scored together, glyph by glyph: their tables lie a fixed
// distance apart, so one offset read serves the four sums, which also run in independent chains.
//
// The scorers are compiled once per instruction set; FastKernelFor picks one at run time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/converter.h"

namespace glyphoria {

// Entries per cell row of a nibble table: subsets of columns 0..3 at 0..15, of columns 4..6 at
// 16..23. Entries 0 and 16 are the empty subsets and are never read.
constexpr int kNibbleEntriesPerRow = 24;
constexpr int kNibbleEntriesPerCell = kCellHeight * kNibbleEntriesPerRow;
// Entries per cell row of a row table: every subset of columns 0..6; entry 0 is never read.
constexpr int kRowEntriesPerRow = 1 << kHalfCellWidth;
constexpr int kRowEntriesPerCell = kCellHeight * kRowEntriesPerRow;
constexpr int kColorLanes = 16;
constexpr int kLaneBytes = kColorLanes * 2;
// Lane value of a colour that may not be chosen: above every real sum, so never a minimum.
constexpr std::uint16_t kLaneExcluded = 0x7FFF;

// Which table entries add up to one glyph's ink (or, when `complement` is set, its background:
// the shorter of the two lists is kept). Entries are byte offsets into a nibble table, or into
// a row table when the input says so.
struct GlyphSumList {
    std::uint32_t first;       // index of the first offset in FastKernelInput::offsets
    std::uint16_t leftCount;   // offsets into the glyph's own half-cell's table
    std::uint16_t rightCount;  // then offsets into the next half-cell's (double-byte glyphs)
    bool complement;
};

// Everything a scorer reads, as plain pointers.
struct FastKernelInput {
    const std::uint8_t* colorDistance;  // the byte table of the converter's colour match
    const std::uint16_t* offsets;
    const GlyphSumList* singles;
    int singleCount;
    const GlyphSumList* doubles;
    int doubleCount;
    bool rowTables;  // offsets are into row tables rather than nibble tables
    alignas(32) std::uint16_t fgFill[kColorLanes];  // 0 for an enabled colour, else kLaneExcluded
    alignas(32) std::uint16_t bgFill[kColorLanes];  // the same for backgrounds (colours 0..7)
};

// The choice for one candidate, as BestGlyph returns it.
struct CellChoice {
    int score;
    int glyph;
    int fg;  // 0..15
    int bg;  // 0..7
};

struct BandChoices {
    explicit BandChoices(int halfCells)
        : single(static_cast<std::size_t>(halfCells)),
          doubles(static_cast<std::size_t>(halfCells)) {}
    std::vector<CellChoice> single;
    std::vector<CellChoice> doubles;  // entries 0 .. n - 2, only when there are double glyphs
};

// Half-cells whose candidates are scored together: each table entry offset read serves all of
// them, and their sums run in independent chains.
constexpr int kGroupHalfCells = 4;
// The tables of a group lie one after another: the half-cell before the group (where the first
// double-byte candidate starts) and the group's own.
constexpr int kTableSlots = kGroupHalfCells + 1;
// Distance from one slot's table to the next: the table and some padding, so that the same entry
// of neighbouring tables does not fall into the same cache set (row tables are a multiple of
// 4 KiB long).
constexpr std::size_t kSlotPadding = 5 * 64;
constexpr std::size_t kNibbleTableBytes =
    std::size_t{kNibbleEntriesPerCell} * kLaneBytes + kSlotPadding;
constexpr std::size_t kRowTableBytes = std::size_t{kRowEntriesPerCell} * kLaneBytes + kSlotPadding;

// Working memory of one scorer: the nibble tables of neighbouring half-cells, one after another,
// and likewise their row tables, made the first time a scorer needs them.
struct KernelScratch {
    // Zeroed, as slots a group does not fill may still be read (their results are dropped).
    alignas(64) std::uint8_t nibbleTables[kTableSlots * kNibbleTableBytes] = {};

    std::uint8_t* NibbleTable(int slot) { return nibbleTables + slot * kNibbleTableBytes; }
    std::uint8_t* RowTable(int slot) {
        if (rowTables.empty())
            rowTables.resize(kTableSlots * kRowTableBytes / sizeof(AlignedBlock));
        return reinterpret_cast<std::uint8_t*>(rowTables.data()) + slot * kRowTableBytes;
    }

  private:
    struct alignas(64) AlignedBlock {
        std::uint8_t bytes[64];
    };
    std::vector<AlignedBlock> rowTables;
};

// bandPixels: the band's top-left pixel in the scaled picture, pixel rows rowBytes apart; n: the
// half-cells of the band. Fills out.single[0 .. n-1] and, if there are double glyphs,
// out.doubles[0 .. n-2].
using BandScorer = void (*)(const FastKernelInput& input, const std::uint8_t* bandPixels,
                            std::size_t rowBytes, int n, BandChoices& out, KernelScratch& scratch);

void ScoreBandPortable(const FastKernelInput& input, const std::uint8_t* bandPixels,
                       std::size_t rowBytes, int n, BandChoices& out, KernelScratch& scratch);
#if GLYPHORIA_AVX2_KERNEL  // set by the build together with the unit's -mavx2
void ScoreBandAvx2(const FastKernelInput& input, const std::uint8_t* bandPixels,
                   std::size_t rowBytes, int n, BandChoices& out, KernelScratch& scratch);
#endif

// The best single-byte (halfCells 1) or double-byte (2) candidate of the one cell whose top-left
// pixel is cellPixels, as BestGlyph chooses it; for cells converted one at a time.
using CellScorer = CellChoice (*)(const FastKernelInput& input, const std::uint8_t* cellPixels,
                                  std::size_t rowBytes, int halfCells, KernelScratch& scratch);

CellChoice ScoreCellPortable(const FastKernelInput& input, const std::uint8_t* cellPixels,
                             std::size_t rowBytes, int halfCells, KernelScratch& scratch);
#if GLYPHORIA_AVX2_KERNEL
CellChoice ScoreCellAvx2(const FastKernelInput& input, const std::uint8_t* cellPixels,
                         std::size_t rowBytes, int halfCells, KernelScratch& scratch);
#endif

// The scorers of `kernel`, or the portable ones where this processor does not run it.
BandScorer FastKernelFor(FastKernel kernel);
CellScorer FastCellScorerFor(FastKernel kernel);

}  // namespace glyphoria

// The body of the fast cell scorers, written once over a small set of lane operations and
// compiled once per instruction set (fast_cell_kernel_*.cpp). Everything here has internal
// linkage, so code built for one instruction set is never shared with another unit's callers.
//
// Include only from a kernel unit, after defining the lane operations `LaneOps`:
// - static void RowColorIndices(const std::uint8_t* row, std::uint16_t colors[8]): ColorIndex
//   of the 7 pixels (21 bytes) that start at `row`, into colors[0..6];
// - static Lanes Distances(const std::uint8_t* sixteen): 16 byte-table entries as lanes;
// - static int MinCost(Lanes fg, Lanes bg): the smallest of the 16 fg lanes plus the smallest of
//   bg lanes 0..7;
// - static void ArgMins(Lanes fg, Lanes bg, int& fgIndex, int& bgIndex): where those minima lie,
//   the lowest lane winning ties.
#pragma once

#include <climits>
#include <cstdint>

#include "engine/color_table.h"
#include "engine/fast_cell_kernels.h"

namespace glyphoria {

namespace {

using Lanes = std::uint16_t __attribute__((vector_size(kLaneBytes), may_alias));

inline const Lanes& EntryAt(const std::uint8_t* table, std::uint16_t offset) {
    return *reinterpret_cast<const Lanes*>(table + offset);
}

// Sums the listed table entries, two chains at a time.
inline Lanes SumEntries(const std::uint8_t* table, const std::uint16_t* offsets, int count) {
    Lanes even = {};
    Lanes odd = {};
    int j = 0;
    for (; j + 1 < count; j += 2) {
        even += EntryAt(table, offsets[j]);
        odd += EntryAt(table, offsets[j + 1]);
    }
    if (j < count) even += EntryAt(table, offsets[j]);
    return even + odd;
}

template <class LaneOps>
struct FastBandScorer {
    const FastKernelInput& input;
    Lanes fgFill;
    Lanes bgFill;
    std::size_t rowBytes;  // from one pixel row of the band to the next

    // Fills the nibble table of the half-cell whose top-left pixel is `cell`; returns the
    // cell's total distance to every colour.
    Lanes BuildNibbleTable(const std::uint8_t* cell, std::uint8_t* tableBytes) const {
        const std::uint8_t* const distances = input.colorDistance;
        const auto pixel = [distances](std::uint16_t colorIndex) {
            return LaneOps::Distances(distances + colorIndex * kColorLanes);
        };
        Lanes* table = reinterpret_cast<Lanes*>(tableBytes);
        Lanes total = {};
        for (int r = 0; r < kCellHeight; ++r) {
            alignas(16) std::uint16_t colors[8];
            LaneOps::RowColorIndices(cell + r * rowBytes, colors);
            Lanes* low = table + r * kNibbleEntriesPerRow;  // columns 0..3
            Lanes* high = low + 16;                         // columns 4..6
            low[1] = pixel(colors[0]);
            low[2] = pixel(colors[1]);
            low[3] = low[1] + low[2];
            low[4] = pixel(colors[2]);
            for (int m = 1; m < 4; ++m) low[4 + m] = low[4] + low[m];
            low[8] = pixel(colors[3]);
            for (int m = 1; m < 8; ++m) low[8 + m] = low[8] + low[m];
            high[1] = pixel(colors[4]);
            high[2] = pixel(colors[5]);
            high[3] = high[1] + high[2];
            high[4] = pixel(colors[6]);
            for (int m = 1; m < 4; ++m) high[4 + m] = high[4] + high[m];
            total += low[15] + high[7];
        }
        return total;
    }

    // Fills the row table of the half-cell whose top-left pixel is `cell`: entry m of a row is
    // the sum of the row's pixels in the columns whose bits m sets. Returns the cell's total.
    Lanes BuildRowTable(const std::uint8_t* cell, std::uint8_t* tableBytes) const {
        const std::uint8_t* const distances = input.colorDistance;
        Lanes* table = reinterpret_cast<Lanes*>(tableBytes);
        Lanes total = {};
        for (int r = 0; r < kCellHeight; ++r) {
            alignas(16) std::uint16_t colors[8];
            LaneOps::RowColorIndices(cell + r * rowBytes, colors);
            Lanes* row = table + r * kRowEntriesPerRow;
            for (int c = 0; c < kHalfCellWidth; ++c) {
                const int bit = 1 << c;
                const Lanes pixel = LaneOps::Distances(distances + colors[c] * kColorLanes);
                row[bit] = pixel;
                for (int m = 1; m < bit; ++m) row[bit + m] = row[m] + pixel;
            }
            total += row[kRowEntriesPerRow - 1];
        }
        return total;
    }

    Lanes BuildTable(const std::uint8_t* cell, KernelScratch& scratch, int slot) const {
        return input.rowTables ? BuildRowTable(cell, scratch.RowTable(slot))
                               : BuildNibbleTable(cell, scratch.tables[slot]);
    }
    std::uint8_t* Table(KernelScratch& scratch, int slot) const {
        return input.rowTables ? scratch.RowTable(slot) : scratch.tables[slot];
    }

    // The best glyph of a set over a cell, with BestGlyph's tie rules: the lowest cost (minus
    // score) wins, the earliest glyph among equals. `right` is the next half-cell's table for
    // double-byte glyphs.
    CellChoice BestOf(const GlyphSumList* lists, int count, const std::uint8_t* left,
                      const std::uint8_t* right, Lanes total) const {
        int bestCost = INT_MAX;
        int bestGlyph = 0;
        Lanes bestInk = {};
        for (int g = 0; g < count; ++g) {
            const GlyphSumList& list = lists[g];
            const std::uint16_t* offsets = input.offsets + list.first;
            Lanes sum = SumEntries(left, offsets, list.leftCount);
            if (list.rightCount != 0)
                sum += SumEntries(right, offsets + list.leftCount, list.rightCount);
            const Lanes ink = list.complement ? total - sum : sum;
            const int cost = LaneOps::MinCost(ink | fgFill, (total - ink) | bgFill);
            if (cost < bestCost) {
                bestCost = cost;
                bestGlyph = g;
                bestInk = ink;
            }
        }
        CellChoice choice{-bestCost, bestGlyph, 0, 0};
        LaneOps::ArgMins(bestInk | fgFill, (total - bestInk) | bgFill, choice.fg, choice.bg);
        return choice;
    }

    // One cell of one or two half-cells: only the candidates of its own width are scored.
    CellChoice ScoreCell(const std::uint8_t* cell, int halfCells, KernelScratch& scratch) const {
        Lanes total = BuildNibbleTable(cell, scratch.tables[0]);
        if (halfCells == 1) {
            return BestOf(input.singles, input.singleCount, scratch.tables[0], nullptr, total);
        }
        total += BuildNibbleTable(cell + kHalfCellWidth * 3, scratch.tables[1]);
        return BestOf(input.doubles, input.doubleCount, scratch.tables[0], scratch.tables[1],
                      total);
    }

    void ScoreBand(const std::uint8_t* bandPixels, int n, BandChoices& out,
                   KernelScratch& scratch) const {
        Lanes totals[2] = {};
        for (int i = 0; i < n; ++i) {
            const int slot = i & 1;
            totals[slot] = BuildTable(bandPixels + i * kHalfCellWidth * 3, scratch, slot);
            const std::uint8_t* table = Table(scratch, slot);
            out.single[i] = BestOf(input.singles, input.singleCount, table, nullptr, totals[slot]);
            if (i >= 1 && input.doubleCount > 0) {
                out.doubles[i - 1] = BestOf(input.doubles, input.doubleCount,
                                            Table(scratch, slot ^ 1), table, totals[0] + totals[1]);
            }
        }
    }
};

template <class LaneOps>
void ScoreBandWith(const FastKernelInput& input, const std::uint8_t* bandPixels,
                   std::size_t rowBytes, int n, BandChoices& out, KernelScratch& scratch) {
    const FastBandScorer<LaneOps> scorer{input, *reinterpret_cast<const Lanes*>(input.fgFill),
                                         *reinterpret_cast<const Lanes*>(input.bgFill), rowBytes};
    scorer.ScoreBand(bandPixels, n, out, scratch);
}

template <class LaneOps>
CellChoice ScoreCellWith(const FastKernelInput& input, const std::uint8_t* cellPixels,
                         std::size_t rowBytes, int halfCells, KernelScratch& scratch) {
    const FastBandScorer<LaneOps> scorer{input, *reinterpret_cast<const Lanes*>(input.fgFill),
                                         *reinterpret_cast<const Lanes*>(input.bgFill), rowBytes};
    return scorer.ScoreCell(cellPixels, halfCells, scratch);
}

}  // namespace

}  // namespace glyphoria

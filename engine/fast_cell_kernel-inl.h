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

// Adds the entries at offsets [offset, end) of the tables of N cells, kTableBytes apart, to the
// cells' sums.
template <int N, std::size_t kTableBytes>
inline void AddEntries(const std::uint8_t* tables, const std::uint16_t* offset,
                       const std::uint16_t* end, Lanes* sums) {
    for (; offset != end; ++offset) {
        const std::uint8_t* entry = tables + *offset;
#pragma GCC unroll 8
        for (int k = 0; k < N; ++k) {
            sums[k] += *reinterpret_cast<const Lanes*>(entry + k * kTableBytes);
        }
    }
}

// The best glyph of a set over each of N neighbouring cells, with BestGlyph's tie rules: the
// lowest cost (minus score) wins, the earliest glyph among equals. Cell k reads the table at
// tables + k * kTableBytes and, for double-byte glyphs, the next one; totals[k] is its total.
// The tables lie a constant distance apart, so every offset read serves all N cells with one
// address register. Kept out of line: its loops need the registers to themselves.
template <class LaneOps, int N, std::size_t kTableBytes>
__attribute__((noinline)) void BestOfGroup(const std::uint16_t* allOffsets,
                                           const GlyphSumList* lists, int count,
                                           const std::uint8_t* tables, const Lanes* totals,
                                           Lanes fgFill, Lanes bgFill, CellChoice* choices) {
    int bestCost[N];
    int bestGlyph[N];
    Lanes bestInk[N];
    for (int k = 0; k < N; ++k) {
        bestCost[k] = INT_MAX;
        bestGlyph[k] = 0;
        bestInk[k] = Lanes{};
    }
    for (int g = 0; g < count; ++g) {
        const GlyphSumList& list = lists[g];
        const std::uint16_t* offsets = allOffsets + list.first;
        Lanes sums[N];
        if constexpr (N == 1) {
            sums[0] = SumEntries(tables, offsets, list.leftCount);
            if (list.rightCount != 0) {
                sums[0] +=
                    SumEntries(tables + kTableBytes, offsets + list.leftCount, list.rightCount);
            }
        } else {
            for (int k = 0; k < N; ++k) sums[k] = Lanes{};
            const std::uint16_t* const leftEnd = offsets + list.leftCount;
            AddEntries<N, kTableBytes>(tables, offsets, leftEnd, sums);
            AddEntries<N, kTableBytes>(tables + kTableBytes, leftEnd, leftEnd + list.rightCount,
                                       sums);
        }
#pragma GCC unroll 8
        for (int k = 0; k < N; ++k) {
            const Lanes ink = list.complement ? totals[k] - sums[k] : sums[k];
            const int cost = LaneOps::MinCost(ink | fgFill, (totals[k] - ink) | bgFill);
            if (cost < bestCost[k]) {
                bestCost[k] = cost;
                bestGlyph[k] = g;
                bestInk[k] = ink;
            }
        }
    }
    for (int k = 0; k < N; ++k) {
        choices[k] = CellChoice{-bestCost[k], bestGlyph[k], 0, 0};
        LaneOps::ArgMins(bestInk[k] | fgFill, (totals[k] - bestInk[k]) | bgFill, choices[k].fg,
                         choices[k].bg);
    }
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
                               : BuildNibbleTable(cell, scratch.NibbleTable(slot));
    }

    std::uint8_t* Table(KernelScratch& scratch, int slot) const {
        return input.rowTables ? scratch.RowTable(slot) : scratch.NibbleTable(slot);
    }

    // Candidates of the `count` neighbouring cells after the first `skip` (single-byte for
    // halfCells 1, double-byte for 2) of the group whose first cell reads the table in `slot`,
    // into choices[0 .. count-1].
    void ScoreCells(int halfCells, int slot, int skip, int count, KernelScratch& scratch,
                    const Lanes* slotTotals, CellChoice* choices) const {
        if (input.rowTables) {
            ScoreCellsIn<kRowTableBytes>(halfCells, scratch.RowTable(slot), skip, count,
                                         slotTotals + slot, choices);
        } else {
            ScoreCellsIn<kNibbleTableBytes>(halfCells, scratch.NibbleTable(slot), skip, count,
                                            slotTotals + slot, choices);
        }
    }

    // A group of cells costs less than three cells one at a time, so a group with a few cells
    // missing is still scored whole, the missing cells' tables being left-overs.
    template <std::size_t kTableBytes>
    void ScoreCellsIn(int halfCells, const std::uint8_t* tables, int skip, int count,
                      const Lanes* slotTotals, CellChoice* choices) const {
        const bool singles = halfCells == 1;
        const GlyphSumList* lists = singles ? input.singles : input.doubles;
        const int glyphs = singles ? input.singleCount : input.doubleCount;
        const bool whole = skip + count >= kGroupHalfCells - 1;
        const int scored = whole ? kGroupHalfCells : skip + count;
        Lanes totals[kGroupHalfCells];
        for (int k = 0; k < scored; ++k) {
            totals[k] = singles ? slotTotals[k] : slotTotals[k] + slotTotals[k + 1];
        }
        if (whole) {
            CellChoice group[kGroupHalfCells];
            BestOfGroup<LaneOps, kGroupHalfCells, kTableBytes>(input.offsets, lists, glyphs, tables,
                                                               totals, fgFill, bgFill, group);
            for (int k = 0; k < count; ++k) choices[k] = group[skip + k];
            return;
        }
        for (int k = 0; k < count; ++k) {
            BestOfGroup<LaneOps, 1, kTableBytes>(input.offsets, lists, glyphs,
                                                 tables + (skip + k) * kTableBytes,
                                                 totals + skip + k, fgFill, bgFill, choices + k);
        }
    }

    // One cell of one or two half-cells: only the candidates of its own width are scored.
    CellChoice ScoreCell(const std::uint8_t* cell, int halfCells, KernelScratch& scratch) const {
        Lanes totals[2] = {BuildNibbleTable(cell, scratch.NibbleTable(0)), {}};
        if (halfCells == 2) {
            totals[1] = BuildNibbleTable(cell + kHalfCellWidth * 3, scratch.NibbleTable(1));
        }
        CellChoice choice;
        ScoreCellsIn<kNibbleTableBytes>(halfCells, scratch.NibbleTable(0), 0, 1, totals, &choice);
        return choice;
    }

    // The band a group of half-cells at a time: slot 0 holds the table of the half-cell before
    // the group, slots 1.. the group's own. Each group's single-byte candidates and the
    // double-byte ones that start in slots 0 .. count-1 are scored once their tables are built.
    void ScoreBand(const std::uint8_t* bandPixels, int n, BandChoices& out,
                   KernelScratch& scratch) const {
        Lanes totals[kTableSlots] = {};
        for (int first = 0; first < n; first += kGroupHalfCells) {
            const int count = n - first < kGroupHalfCells ? n - first : kGroupHalfCells;
            if (first > 0) CarryLastTable(scratch, totals);
            for (int k = 0; k < count; ++k) {
                totals[1 + k] =
                    BuildTable(bandPixels + (first + k) * kHalfCellWidth * 3, scratch, 1 + k);
            }
            ScoreCells(1, 1, 0, count, scratch, totals, out.single.data() + first);
            if (input.doubleCount == 0) continue;
            // The first group has no half-cell before it: its slot 0 is skipped.
            if (first > 0) {
                ScoreCells(2, 0, 0, count, scratch, totals, out.doubles.data() + first - 1);
            } else {
                ScoreCells(2, 0, 1, count - 1, scratch, totals, out.doubles.data());
            }
        }
    }

    // The last table of a full group becomes the next group's slot 0.
    void CarryLastTable(KernelScratch& scratch, Lanes* totals) const {
        __builtin_memcpy(Table(scratch, 0), Table(scratch, kGroupHalfCells),
                         input.rowTables ? kRowTableBytes : kNibbleTableBytes);
        totals[0] = totals[kGroupHalfCells];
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

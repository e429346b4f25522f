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
//   the lowest lane winning ties;
// - static NarrowLanes NarrowDistances(const std::uint8_t* sixteen, const NarrowLaneSet& set):
//   the entries of the set's colours as lanes 0..7, 0 in lanes without a colour;
// - struct PairedBest: the best glyph so far of each cell of a paired group, by
//   Offer(const Lanes fg[2], const Lanes bg[2], int glyph), where fg[p] and bg[p] hold the
//   narrow lanes of cells p and p + 2 (the cost of a cell is the MinCost of all 8 of its fg and
//   bg lanes; the lowest cost wins, the earliest glyph among equals), then Cost(k) and Glyph(k);
// - static void ArgMins(NarrowLanes fg, NarrowLanes bg, int& fgIndex, int& bgIndex): likewise.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/area_term.h"
#include "engine/color_table.h"
#include "engine/fast_cell_kernels.h"

namespace glyphoria {

namespace {

using Lanes = std::uint16_t __attribute__((vector_size(kLaneBytes), may_alias));
using NarrowLanes = std::uint16_t __attribute__((vector_size(kNarrowLaneBytes), may_alias));
// The 16 dominance masks of a colour (ColorDominance), or their AND over many pixels.
using DominanceMasks = std::uint16_t __attribute__((vector_size(32), may_alias));

// The colours a group of cells keeps in narrow tables, lowest first, and the fills that keep
// empty lanes (and, for backgrounds, colours 8..15) out of the minima.
struct NarrowLaneSet {
    alignas(16) std::uint8_t colors[16];  // lanes 0..7; 0xFF: no colour
    NarrowLanes fgFill;
    NarrowLanes bgFill;
};

// The colour indices of a half-cell's pixels, row by row (lanes 0..6 of each row).
struct HalfCellColors {
    alignas(16) std::uint16_t rows[kCellHeight][8];
};

// Two half-cells' narrow lanes side by side, and back.
inline Lanes PairOf(NarrowLanes low, NarrowLanes high) {
    return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
}

inline NarrowLanes HalfOf(Lanes pair, int half) {
    return half == 0 ? __builtin_shufflevector(pair, pair, 0, 1, 2, 3, 4, 5, 6, 7)
                     : __builtin_shufflevector(pair, pair, 8, 9, 10, 11, 12, 13, 14, 15);
}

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

// What the area term needs of a group of cells: their block means (cell k's at means + 2 k, its
// own half-cell's then the next one's), the glyphs' ink per block (glyph g's at
// inkCounts + blocks * g), and the colours that may be chosen.
struct AreaCells {
    const AreaTerm* term = nullptr;
    const BlockMean* means = nullptr;
    const std::uint8_t* inkCounts = nullptr;
    int blocks = 0;
    unsigned fgColors = 0;
    unsigned bgColors = 0;
    // Every glyph's ink sums and least pixel cost over each of the group's N cells, kept while
    // the glyphs are summed: glyph g's over cell k at g * N + k.
    Lanes* inks = nullptr;
    int* least = nullptr;

    void Keep(int g, int k, int n, Lanes ink, int cost) const {
        inks[g * n + k] = ink;
        least[g * n + k] = cost;
    }
    Lanes Ink(int g, int k, int n) const { return inks[g * n + k]; }
    int Least(int g, int k, int n) const { return least[g * n + k]; }

    // The pixels' best candidate of cell k as the first choice, at its full cost, as a bound one
    // above it: the search then finds it again, or an earlier candidate of the same cost.
    AreaChoice Seed(int k, const CellChoice& pixelBest) const {
        const int cost =
            -pixelBest.score +
            SeedCost(*term, means + static_cast<std::ptrdiff_t>(kBlocksPerHalfCell) * k,
                     inkCounts + static_cast<std::ptrdiff_t>(blocks) * pixelBest.glyph, blocks,
                     pixelBest.fg, pixelBest.bg);
        return AreaChoice{cost + 1, pixelBest.glyph, pixelBest.fg, pixelBest.bg};
    }

    // Tries glyph g, whose ink and background cost `ink` and `paper` in each colour, in every
    // pair of colours over cell k.
    void Offer(Lanes ink, Lanes paper, int k, int g, AreaChoice& best) const {
        alignas(kLaneBytes) std::uint16_t inkCost[kColorLanes];
        alignas(kLaneBytes) std::uint16_t paperCost[kColorLanes];
        *reinterpret_cast<Lanes*>(inkCost) = ink;
        *reinterpret_cast<Lanes*>(paperCost) = paper;
        OfferGlyph(*term, inkCost, paperCost, fgColors, bgColors,
                   means + static_cast<std::ptrdiff_t>(kBlocksPerHalfCell) * k,
                   inkCounts + static_cast<std::ptrdiff_t>(blocks) * g, blocks, g, best);
    }
};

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
template <class LaneOps, int N, std::size_t kTableBytes, bool kArea>
inline __attribute__((always_inline)) void BestOfGroupWith(const std::uint16_t* allOffsets,
                                                           const GlyphSumList* lists, int count,
                                                           const std::uint8_t* tables,
                                                           const Lanes* totals, Lanes fgFill,
                                                           Lanes bgFill, const AreaCells& area,
                                                           CellChoice* choices) {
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
            if constexpr (kArea) area.Keep(g, k, N, ink, cost);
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
        if constexpr (kArea) {
            // The best by pixels, with its blocks counted, bounds the rest: the blocks only add
            // to a glyph's pixels, so only the glyphs whose pixels cost less are tried.
            AreaChoice best = area.Seed(k, choices[k]);
            for (int g = 0; g < count; ++g) {
                if (area.Least(g, k, N) < best.cost) {
                    const Lanes ink = area.Ink(g, k, N);
                    area.Offer(ink, totals[k] - ink, k, g, best);
                }
            }
            choices[k] = CellChoice{-best.cost, best.glyph, best.fg, best.bg};
        }
    }
}

template <class LaneOps, int N, std::size_t kTableBytes>
__attribute__((noinline)) void BestOfGroup(const std::uint16_t* allOffsets,
                                           const GlyphSumList* lists, int count,
                                           const std::uint8_t* tables, const Lanes* totals,
                                           Lanes fgFill, Lanes bgFill, CellChoice* choices) {
    BestOfGroupWith<LaneOps, N, kTableBytes, false>(allOffsets, lists, count, tables, totals,
                                                    fgFill, bgFill, AreaCells{}, choices);
}

// BestOfGroup with the area term.
template <class LaneOps, int N, std::size_t kTableBytes>
__attribute__((noinline)) void BestOfGroupWithArea(const std::uint16_t* allOffsets,
                                                   const GlyphSumList* lists, int count,
                                                   const std::uint8_t* tables, const Lanes* totals,
                                                   Lanes fgFill, Lanes bgFill,
                                                   const AreaCells& area, CellChoice* choices) {
    BestOfGroupWith<LaneOps, N, kTableBytes, true>(allOffsets, lists, count, tables, totals, fgFill,
                                                   bgFill, area, choices);
}

// kWidePairs: whether this unit reads paired entries laid out wide (kWidePairedEntryBytes, the
// second vector stored twice); kSecondPair: where in an entry the two vectors (1,3) and (2,4)
// begin.
#if defined(__AVX512BW__)
// A unit built for 64-byte vectors reads them wide: the two vectors a glyph reads are one
// aligned register.
constexpr bool kWidePairs = true;
constexpr std::size_t kSecondPair = kWidePairedSecondHalf;
using LanePair =
    std::uint16_t __attribute__((vector_size(2 * kLaneBytes), may_alias, aligned(kLaneBytes)));

// Two vectors of lanes side by side in one register, and back.
inline LanePair PairOf(Lanes low, Lanes high) {
    return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
                                   16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
}

inline Lanes HalfOf(LanePair pair, int half) {
    return half == 0 ? __builtin_shufflevector(pair, pair, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,
                                               13, 14, 15)
                     : __builtin_shufflevector(pair, pair, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
                                               26, 27, 28, 29, 30, 31);
}

// The sums of the `reads` paired-table entries at `offsets` (PairedGlyphLists): sums[p] holds
// cells p and p + 2.
inline void PairedSums(const std::uint32_t* offsets, int reads, const std::uint8_t* table,
                       Lanes sums[2]) {
    LanePair even = {};
    LanePair odd = {};
    for (int j = 0; j < reads; j += 2) {
        even += *reinterpret_cast<const LanePair*>(table + offsets[j]);
        odd += *reinterpret_cast<const LanePair*>(table + offsets[j + 1]);
    }
    const LanePair pair = even + odd;
    sums[0] = HalfOf(pair, 0);
    sums[1] = HalfOf(pair, 1);
}
#else
constexpr bool kWidePairs = false;
constexpr std::size_t kSecondPair = kPairedSecondHalf;

// The sums of the `reads` paired-table entries at `offsets` (PairedGlyphLists): sums[p] holds
// cells p and p + 2.
inline void PairedSums(const std::uint32_t* offsets, int reads, const std::uint8_t* table,
                       Lanes sums[2]) {
    Lanes even[2] = {};
    Lanes odd[2] = {};
    for (int j = 0; j < reads; j += 2) {
        const std::uint8_t* const first = table + offsets[j];
        const std::uint8_t* const second = table + offsets[j + 1];
        even[0] += *reinterpret_cast<const Lanes*>(first);
        even[1] += *reinterpret_cast<const Lanes*>(first + kLaneBytes);
        odd[0] += *reinterpret_cast<const Lanes*>(second);
        odd[1] += *reinterpret_cast<const Lanes*>(second + kLaneBytes);
    }
    sums[0] = even[0] + odd[0];
    sums[1] = even[1] + odd[1];
}
#endif

// BestOfGroup for the four cells of a paired group, in narrow lanes: cells 0 and 2 sum in the
// first vector, cells 1 and 3 in the second. A glyph's own half-cell reads the two vectors at
// `table`, the next one (double-byte glyphs) the two at kSecondPair; totals[p] holds the
// totals of cells p and p + 2, the fills hold those of every cell. The lane operations keep the
// four cells' best glyphs (LaneOps::PairedBest) without their sums, which are added up again for
// the winners only.
template <class LaneOps>
__attribute__((noinline)) void BestOfPairedGroup(const PairedGlyphLists& lists, int count,
                                                 const std::uint8_t* table, const Lanes* totals,
                                                 Lanes fgFill, Lanes bgFill, CellChoice* choices) {
    const int reads = lists.reads;
    const auto sumsOf = [&](int g, Lanes sums[2]) {
        PairedSums(lists.offsets + static_cast<std::size_t>(g) * reads, reads, table, sums);
    };
    const auto inkOf = [&](int g, const Lanes* sums, int p) {
        return lists.complement[g] != 0 ? totals[p] - sums[p] : sums[p];
    };
    typename LaneOps::PairedBest best;
    for (int g = 0; g < count; ++g) {
        Lanes sums[2];
        sumsOf(g, sums);
        Lanes fg[2];
        Lanes bg[2];
        for (int p = 0; p < 2; ++p) {
            const Lanes ink = inkOf(g, sums, p);
            fg[p] = ink | fgFill;
            bg[p] = (totals[p] - ink) | bgFill;
        }
        best.Offer(fg, bg, g);
    }
    const NarrowLanes fg = HalfOf(fgFill, 0);
    const NarrowLanes bg = HalfOf(bgFill, 0);
    for (int k = 0; k < kGroupHalfCells; ++k) {
        const int glyph = best.Glyph(k);
        Lanes sums[2];
        sumsOf(glyph, sums);
        const NarrowLanes ink = HalfOf(inkOf(glyph, sums, k % 2), k / 2);
        const NarrowLanes total = HalfOf(totals[k % 2], k / 2);
        choices[k] = CellChoice{-best.Cost(k), glyph, 0, 0};
        LaneOps::ArgMins(ink | fg, (total - ink) | bg, choices[k].fg, choices[k].bg);
    }
}

// The colours worth scoring in a group of cells whose dominance masks, ANDed over its pixels,
// are `masks`: the enabled colours that no lower enabled colour beats. False when more than
// kNarrowLanes are left.
inline bool ChooseNarrowLanes(DominanceMasks masks, unsigned enabled, NarrowLaneSet& set) {
    unsigned beaten = 0;
    for (int b = 0; b < kColorLanes; ++b) {
        if ((enabled >> b) & 1u) beaten |= masks[b] & (0xFFFEu << b);
    }
    const unsigned left = enabled & ~beaten;
    if (__builtin_popcount(left) > kNarrowLanes) return false;
    int lane = 0;
    for (int color = 0; color < kColorLanes; ++color) {
        if (((left >> color) & 1u) == 0) continue;
        set.colors[lane] = static_cast<std::uint8_t>(color);
        set.fgFill[lane] = 0;
        set.bgFill[lane] = color < 8 ? 0 : kLaneExcluded;
        ++lane;
    }
    for (; lane < kNarrowLanes; ++lane) {
        set.colors[lane] = 0xFF;
        set.fgFill[lane] = set.bgFill[lane] = kLaneExcluded;
    }
    for (; lane < 16; ++lane) set.colors[lane] = 0xFF;
    return true;
}

template <class LaneOps>
struct FastBandScorer {
    const FastKernelInput& input;
    Lanes fgFill;
    Lanes bgFill;
    std::size_t rowBytes;  // from one pixel row of the band to the next

    void ReadColors(const std::uint8_t* cell, HalfCellColors& colors) const {
        for (int r = 0; r < kCellHeight; ++r) {
            LaneOps::RowColorIndices(cell + r * rowBytes, colors.rows[r]);
        }
    }

    // Reads the colour indices of `count` half-cells from `cells` and asks for their colour-table
    // rows (and dominance masks) ahead of their use: in a fresh process those tables are not yet
    // in any cache, and a group's glyph pass gives the fetches time to arrive.
    void ReadAndPrefetchColors(const std::uint8_t* cells, int count, HalfCellColors* colors) const {
        for (int h = 0; h < count; ++h) {
            ReadColors(cells + h * kHalfCellWidth * 3, colors[h]);
            for (int r = 0; r < kCellHeight; ++r) {
                for (int c = 0; c < kHalfCellWidth; ++c) {
                    const std::uint16_t index = colors[h].rows[r][c];
                    __builtin_prefetch(input.colorDistance + index * kColorLanes);
                    if (input.dominance != nullptr) __builtin_prefetch(input.dominance + index);
                }
            }
        }
    }

    DominanceMasks DominanceOf(const HalfCellColors& colors) const {
        DominanceMasks masks = ~DominanceMasks{};
        for (int r = 0; r < kCellHeight; ++r) {
            for (int c = 0; c < kHalfCellWidth; ++c) {
                masks &= *reinterpret_cast<const DominanceMasks*>(
                    input.dominance[colors.rows[r][c]].notFartherThan);
            }
        }
        return masks;
    }

    Lanes Pixel(std::uint16_t colorIndex) const {
        return LaneOps::Distances(input.colorDistance + colorIndex * kColorLanes);
    }

    // The table builders. A table's entries lie kStride vectors apart (several tables may be
    // interleaved), and pixel(r, c) gives the lanes of the pixel in row r, column c. Both return
    // the half-cell's total distance to every colour.

    // A nibble table: per row, the sums of every subset of columns 0..3 (entries 1..15) and of
    // columns 4..6 (entries 17..23).
    template <class V, int kStride, class PixelLanes>
    static V BuildNibbleTable(V* table, PixelLanes pixel) {
        V total = {};
        for (int r = 0; r < kCellHeight; ++r) {
            V* const low = table + kStride * r * kNibbleEntriesPerRow;
            V* const high = low + kStride * 16;
            total += AddSubsets<V, kStride, 4>(low, [&](int c) { return pixel(r, c); });
            total += AddSubsets<V, kStride, 3>(high, [&](int c) { return pixel(r, 4 + c); });
        }
        return total;
    }

    // A row table: per row, the sums of every subset of the row's 7 columns.
    template <class V, int kStride, class PixelLanes>
    static V BuildRowTable(V* table, PixelLanes pixel) {
        V total = {};
        for (int r = 0; r < kCellHeight; ++r) {
            total += AddSubsets<V, kStride, kHalfCellWidth>(table + kStride * r * kRowEntriesPerRow,
                                                            [&](int c) { return pixel(r, c); });
        }
        return total;
    }

    // Entry m of `entries` becomes the sum of column(c) over the bits c of m; returns the sum of
    // all of them. Entry 0 is left as it is: no glyph reads an empty subset. The sums are formed in
    // registers, low four columns and the rest apart, so that no entry waits for the store of
    // another.
    template <class V, int kStride, int kColumns, class Column>
    static V AddSubsets(V* entries, Column column) {
        constexpr int kLowColumns = kColumns < 4 ? kColumns : 4;
        constexpr int kHighColumns = kColumns - kLowColumns;
        V low[1 << kLowColumns];
        V high[1 << kHighColumns];
        SubsetSums<V, kLowColumns>(low, column);
        SubsetSums<V, kHighColumns>(high, [&](int c) { return column(kLowColumns + c); });
#pragma GCC unroll 8
        for (int h = 0; h < (1 << kHighColumns); ++h) {
#pragma GCC unroll 16
            for (int l = h == 0 ? 1 : 0; l < (1 << kLowColumns); ++l) {
                entries[kStride * ((h << kLowColumns) + l)] = low[l] + high[h];
            }
        }
        return low[(1 << kLowColumns) - 1] + high[(1 << kHighColumns) - 1];
    }

    // sums[m]: the sum of column(c) over the bits c of m.
    template <class V, int kColumns, class Column>
    static void SubsetSums(V* sums, Column column) {
        sums[0] = V{};
#pragma GCC unroll 4
        for (int c = 0; c < kColumns; ++c) {
            const int bit = 1 << c;
            const V lanes = column(c);
#pragma GCC unroll 8
            for (int m = 0; m < bit; ++m) sums[bit + m] = sums[m] + lanes;
        }
    }

    Lanes BuildFullTable(const HalfCellColors& colors, std::uint8_t* table, bool rowTable) const {
        const auto pixel = [this, &colors](int r, int c) { return Pixel(colors.rows[r][c]); };
        Lanes* const entries = reinterpret_cast<Lanes*>(table);
        return rowTable ? BuildRowTable<Lanes, 1>(entries, pixel)
                        : BuildNibbleTable<Lanes, 1>(entries, pixel);
    }

    // A group of cells costs less than three cells one at a time, so a group with a few cells
    // missing is still scored whole, the missing cells' tables being left-overs.
    template <std::size_t kTableBytes>
    void ScoreCellsIn(const GlyphListSet& set, int halfCells, const std::uint8_t* tables, int skip,
                      int count, const Lanes* slotTotals, const BlockMean* means,
                      KernelScratch& scratch, CellChoice* choices) const {
        const bool singles = halfCells == 1;
        const GlyphSumList* lists = singles ? set.singles : set.doubles;
        const int glyphs = singles ? input.singleCount : input.doubleCount;
        const bool whole = skip + count >= kGroupHalfCells - 1;
        const int scored = whole ? kGroupHalfCells : skip + count;
        Lanes totals[kGroupHalfCells] = {};
        for (int k = 0; k < scored; ++k) {
            totals[k] = singles ? slotTotals[k] : slotTotals[k] + slotTotals[k + 1];
        }
        AreaCells area;
        if (input.area != nullptr) {
            area = AreaCells{input.area,
                             means,
                             singles ? input.singleBlockInk : input.doubleBlockInk,
                             halfCells * kBlocksPerHalfCell,
                             input.enabledColors,
                             input.enabledColors & 0xFFu};
            const std::size_t kept = static_cast<std::size_t>(glyphs) * kGroupHalfCells;
            std::uint8_t* const store = scratch.AreaStore(kept * (sizeof(Lanes) + sizeof(int)));
            area.inks = reinterpret_cast<Lanes*>(store);
            area.least = reinterpret_cast<int*>(store + kept * sizeof(Lanes));
        }
        if (whole) {
            CellChoice group[kGroupHalfCells];
            if (input.area != nullptr) {
                BestOfGroupWithArea<LaneOps, kGroupHalfCells, kTableBytes>(
                    set.offsets, lists, glyphs, tables, totals, fgFill, bgFill, area, group);
            } else {
                BestOfGroup<LaneOps, kGroupHalfCells, kTableBytes>(
                    set.offsets, lists, glyphs, tables, totals, fgFill, bgFill, group);
            }
            for (int k = 0; k < count; ++k) choices[k] = group[skip + k];
            return;
        }
        for (int k = 0; k < count; ++k) {
            const std::uint8_t* cellTables = tables + (skip + k) * kTableBytes;
            if (input.area != nullptr) {
                area.means = means + (skip + k) * kBlocksPerHalfCell;
                BestOfGroupWithArea<LaneOps, 1, kTableBytes>(set.offsets, lists, glyphs, cellTables,
                                                             totals + skip + k, fgFill, bgFill,
                                                             area, choices + k);
            } else {
                BestOfGroup<LaneOps, 1, kTableBytes>(set.offsets, lists, glyphs, cellTables,
                                                     totals + skip + k, fgFill, bgFill,
                                                     choices + k);
            }
        }
    }

    // One cell of one or two half-cells: only the candidates of its own width are scored, in
    // nibble tables.
    CellChoice ScoreCell(const std::uint8_t* cell, int halfCells, KernelScratch& scratch) const {
        HalfCellColors colors;
        ReadColors(cell, colors);
        Lanes totals[2] = {BuildFullTable(colors, scratch.NibbleTable(0), false), {}};
        if (halfCells == 2) {
            ReadColors(cell + kHalfCellWidth * 3, colors);
            totals[1] = BuildFullTable(colors, scratch.NibbleTable(1), false);
        }
        BlockMean means[kMaxCellBlocks] = {};
        if (input.area != nullptr) {
            for (int half = 0; half < halfCells; ++half) {
                input.area->HalfCellMeans(cell + half * kHalfCellWidth * 3, rowBytes,
                                          means + half * kBlocksPerHalfCell);
            }
        }
        CellChoice choice;
        ScoreCellsIn<kNibbleTableBytes>(input.nibbleLists, halfCells, scratch.NibbleTable(0), 0, 1,
                                        totals, means, scratch, &choice);
        return choice;
    }

    // The band a group of half-cells at a time: slot 0 holds the half-cell before the group
    // (where its first double-byte candidate starts), slots 1.. the group's own. A group reads
    // narrow tables when its pixels leave no more than eight colours worth scoring.
    void ScoreBand(const std::uint8_t* bandPixels, int n, BandChoices& out,
                   KernelScratch& scratch) const {
        const auto groupSize = [n](int first) {
            return n - first < kGroupHalfCells ? n - first : kGroupHalfCells;
        };
        HalfCellColors colors[kTableSlots] = {};
        HalfCellColors upcoming[kGroupHalfCells];  // the next group's, read one group ahead
        DominanceMasks dominance[kTableSlots];
        // The block means of every slot (area term), zero where a slot holds no half-cell.
        BlockMean means[kTableSlots * kBlocksPerHalfCell] = {};
        ReadAndPrefetchColors(bandPixels, groupSize(0), upcoming);
        for (int first = 0; first < n; first += kGroupHalfCells) {
            const int count = groupSize(first);
            if (first > 0) {
                colors[0] = colors[kGroupHalfCells];
                if (input.dominance != nullptr) dominance[0] = dominance[kGroupHalfCells];
                std::copy_n(means + kGroupHalfCells * kBlocksPerHalfCell, kBlocksPerHalfCell,
                            means);
            }
            for (int k = 0; k < count; ++k) {
                colors[1 + k] = upcoming[k];
                if (input.dominance != nullptr) dominance[1 + k] = DominanceOf(colors[1 + k]);
                if (input.area != nullptr) {
                    input.area->HalfCellMeans(bandPixels + (first + k) * kHalfCellWidth * 3,
                                              rowBytes, means + (1 + k) * kBlocksPerHalfCell);
                }
            }
            const int next = first + kGroupHalfCells;
            if (next < n) {
                ReadAndPrefetchColors(bandPixels + next * kHalfCellWidth * 3, groupSize(next),
                                      upcoming);
            }
            const int firstSlot = first > 0 && input.doubleCount > 0 ? 0 : 1;
            NarrowLaneSet lanes;
            // Paired tables only where the plan laid their entries out as this unit reads them.
            if (input.dominance != nullptr && input.widePairs == kWidePairs &&
                ChooseNarrowLanes(GroupDominance(dominance, firstSlot, count), input.enabledColors,
                                  lanes)) {
                ScorePairedGroup(first, count, colors, lanes, out, scratch);
            } else {
                ScoreFullGroup(first, count, firstSlot, colors, means, out, scratch);
            }
        }
    }

    static DominanceMasks GroupDominance(const DominanceMasks* dominance, int firstSlot,
                                         int count) {
        DominanceMasks masks = dominance[firstSlot];
        for (int slot = firstSlot + 1; slot <= count; ++slot) masks &= dominance[slot];
        return masks;
    }

    void ScoreFullGroup(int first, int count, int firstSlot, const HalfCellColors* colors,
                        const BlockMean* means, BandChoices& out, KernelScratch& scratch) const {
        Lanes totals[kTableSlots] = {};
        if (input.rowTables) {
            // Every slot, those without a half-cell of the group too: row tables are not zeroed.
            for (int slot = 0; slot < kTableSlots; ++slot) {
                totals[slot] = BuildFullTable(colors[slot], scratch.RowTable(slot), true);
            }
            ScoreGroup<kRowTableBytes>(first, count, scratch.RowTable(0), totals, means, out,
                                       scratch);
            return;
        }
        for (int slot = firstSlot; slot <= count; ++slot) {
            totals[slot] = BuildFullTable(colors[slot], scratch.NibbleTable(slot), false);
        }
        ScoreGroup<kNibbleTableBytes>(first, count, scratch.NibbleTable(0), totals, means, out,
                                      scratch);
    }

    // Fills the paired table from the colours of all five slots (slots that do not hold a
    // half-cell of the band give results that are dropped); vector j of an entry pairs slots j
    // and j + 2, whose totals go to pairTotals[j]. Entry 0, the empty subset of the first row, is
    // set to zero: padded glyph lists read it.
    void BuildPairedTable(const HalfCellColors* colors, const NarrowLaneSet& lanes,
                          KernelScratch& scratch, Lanes* pairTotals) const {
        const std::uint8_t* const distances = input.colorDistance;
        const auto narrow = [distances, &lanes](std::uint16_t colorIndex) {
            return LaneOps::NarrowDistances(distances + colorIndex * kColorLanes, lanes);
        };
        // Vector j at (r, c).
        const auto vector = [&](int j, int r, int c) {
            return PairOf(narrow(colors[j].rows[r][c]), narrow(colors[j + 2].rows[r][c]));
        };
#if defined(__AVX512BW__)
        LanePair* const table = reinterpret_cast<LanePair*>(scratch.PairedTable());
        for (int half = 0; half < 2; ++half) {
            const auto pixels = [&](int r, int c) {
                return PairOf(vector(half, r, c), vector(half + 1, r, c));
            };
            const LanePair total = input.pairedRowTables
                                       ? BuildRowTable<LanePair, 2>(table + half, pixels)
                                       : BuildNibbleTable<LanePair, 2>(table + half, pixels);
            table[half] = LanePair{};
            pairTotals[half] = HalfOf(total, 0);
            pairTotals[half + 1] = HalfOf(total, 1);
        }
#else
        Lanes* const table = reinterpret_cast<Lanes*>(scratch.PairedTable());
        for (int j = 0; j < kPairedVectors; ++j) {
            const auto pixels = [&](int r, int c) { return vector(j, r, c); };
            pairTotals[j] = input.pairedRowTables
                                ? BuildRowTable<Lanes, kPairedVectors>(table + j, pixels)
                                : BuildNibbleTable<Lanes, kPairedVectors>(table + j, pixels);
            table[j] = Lanes{};
        }
#endif
    }

    // The group in a paired narrow table, whose lanes stand for the set's colours: the choices'
    // lanes are turned back into colours.
    void ScorePairedGroup(int first, int count, const HalfCellColors* colors,
                          const NarrowLaneSet& lanes, BandChoices& out,
                          KernelScratch& scratch) const {
        Lanes pairTotals[kPairedVectors];
        BuildPairedTable(colors, lanes, scratch, pairTotals);
        const Lanes fg = PairOf(lanes.fgFill, lanes.fgFill);
        const Lanes bg = PairOf(lanes.bgFill, lanes.bgFill);
        const std::uint8_t* const table = scratch.PairedTable();
        const auto toColors = [&lanes](CellChoice choice) {
            choice.fg = lanes.colors[choice.fg];
            choice.bg = lanes.colors[choice.bg];
            return choice;
        };
        // Single-byte cells lie in slots 1..4: vectors (1,3) and (2,4).
        CellChoice group[kGroupHalfCells];
        BestOfPairedGroup<LaneOps>(input.pairedSingles, input.singleCount, table + kSecondPair,
                                   pairTotals + 1, fg, bg, group);
        for (int k = 0; k < count; ++k) out.single[first + k] = toColors(group[k]);
        if (input.doubleCount == 0) return;
        // Double-byte cells start in slots 0..3: vectors (0,2) and (1,3), then (1,3) and (2,4).
        const Lanes doubleTotals[2] = {pairTotals[0] + pairTotals[1],
                                       pairTotals[1] + pairTotals[2]};
        BestOfPairedGroup<LaneOps>(input.pairedDoubles, input.doubleCount, table, doubleTotals, fg,
                                   bg, group);
        // The first group has no half-cell before it: its slot 0 is skipped.
        for (int k = first > 0 ? 0 : 1; k < count; ++k) {
            out.doubles[first - 1 + k] = toColors(group[k]);
        }
    }

    // The group's single-byte candidates, and the double-byte ones that start in slots
    // 0 .. count-1; the first group has no half-cell before it, so its slot 0 is skipped.
    template <std::size_t kTableBytes>
    void ScoreGroup(int first, int count, const std::uint8_t* tables, const Lanes* totals,
                    const BlockMean* means, BandChoices& out, KernelScratch& scratch) const {
        const GlyphListSet& set = input.lists;
        const BlockMean* const slotOne = means + kBlocksPerHalfCell;
        ScoreCellsIn<kTableBytes>(set, 1, tables + kTableBytes, 0, count, totals + 1, slotOne,
                                  scratch, out.single.data() + first);
        if (input.doubleCount == 0) return;
        if (first > 0) {
            ScoreCellsIn<kTableBytes>(set, 2, tables, 0, count, totals, means, scratch,
                                      out.doubles.data() + first - 1);
        } else {
            ScoreCellsIn<kTableBytes>(set, 2, tables, 1, count - 1, totals, means, scratch,
                                      out.doubles.data());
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

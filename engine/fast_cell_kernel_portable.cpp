// The fast cell scorer in portable code, for any processor: lanes as compiler vectors, minima
// found by halving the lanes.
#include <cstring>

#include "engine/fast_cell_kernel-inl.h"

namespace glyphoria {

namespace {

// Lane values never exceed kLaneExcluded (0x7FFF), so they compare alike as signed numbers,
// which baseline x86-64 (SSE2) compares in one instruction.
using SignedLanes = std::int16_t __attribute__((vector_size(kLaneBytes)));

// The 16 colour-table entries of one colour, read in one go.
using TableEntries = std::uint8_t __attribute__((vector_size(kColorLanes)));

SignedLanes Min(SignedLanes a, SignedLanes b) {
    return a < b ? a : b;
}

// Lane i gets lane i ^ step: neighbours `step` lanes apart trade places. With step 8 the two
// halves swap; smaller steps stay within each half, which keeps them cheap on 128-bit vectors.
template <int step>
SignedLanes Swapped(SignedLanes m) {
    return __builtin_shufflevector(m, m, 0 ^ step, 1 ^ step, 2 ^ step, 3 ^ step, 4 ^ step, 5 ^ step,
                                   6 ^ step, 7 ^ step, 8 ^ step, 9 ^ step, 10 ^ step, 11 ^ step,
                                   12 ^ step, 13 ^ step, 14 ^ step, 15 ^ step);
}

// The smallest of lanes 0 .. count-1 (count 16 or 8): each step folds half of the lanes still
// in question onto the other half.
int SmallestLane(Lanes lanes, int count) {
    auto m = reinterpret_cast<SignedLanes>(lanes);
    if (count == 16) m = Min(m, Swapped<8>(m));
    m = Min(m, Swapped<4>(m));
    m = Min(m, Swapped<2>(m));
    m = Min(m, Swapped<1>(m));
    return m[0];
}

// Index of the first lane among 0 .. count-1 holding the smallest value.
int FirstSmallestLane(Lanes lanes, int count) {
    int best = 0;
    for (int k = 1; k < count; ++k) {
        if (lanes[k] < lanes[best]) best = k;
    }
    return best;
}

// The smallest of 8 narrow lanes, and the first lane holding it.
int SmallestLane(NarrowLanes lanes) {
    int smallest = lanes[0];
    for (int k = 1; k < kNarrowLanes; ++k) smallest = lanes[k] < smallest ? lanes[k] : smallest;
    return smallest;
}

int FirstSmallestLane(NarrowLanes lanes) {
    int best = 0;
    for (int k = 1; k < kNarrowLanes; ++k) {
        if (lanes[k] < lanes[best]) best = k;
    }
    return best;
}

struct PortableLaneOps {
    static void RowColorIndices(const std::uint8_t* row, std::uint16_t colors[8]) {
        for (int c = 0; c < kHalfCellWidth; ++c) {
            colors[c] = static_cast<std::uint16_t>(ColorIndex(row + 3 * c));
        }
    }

    static Lanes Distances(const std::uint8_t* sixteen) {
        TableEntries entries;  // copied, not cast: the entries need not be vector-aligned
        std::memcpy(&entries, sixteen, sizeof entries);
        return __builtin_convertvector(entries, Lanes);
    }

    static int MinCost(Lanes fg, Lanes bg) { return SmallestLane(fg, 16) + SmallestLane(bg, 8); }

    static NarrowLanes NarrowDistances(const std::uint8_t* sixteen, const NarrowLaneSet& set) {
        NarrowLanes lanes;
        for (int k = 0; k < kNarrowLanes; ++k) {
            lanes[k] = set.colors[k] < kColorLanes ? sixteen[set.colors[k]] : 0;
        }
        return lanes;
    }

    static int MinCost(NarrowLanes fg, NarrowLanes bg) {
        return SmallestLane(fg) + SmallestLane(bg);
    }

    // The best glyph so far of each cell of a paired group: the lowest cost, the earliest glyph
    // among equals.
    struct PairedBest {
        int cost[kGroupHalfCells] = {INT_MAX, INT_MAX, INT_MAX, INT_MAX};
        int glyph[kGroupHalfCells] = {};

        void Offer(const Lanes fg[2], const Lanes bg[2], int g) {
            for (int k = 0; k < kGroupHalfCells; ++k) {
                const int c = MinCost(HalfOf(fg[k % 2], k / 2), HalfOf(bg[k % 2], k / 2));
                if (c < cost[k]) {
                    cost[k] = c;
                    glyph[k] = g;
                }
            }
        }
        int Cost(int k) const { return cost[k]; }
        int Glyph(int k) const { return glyph[k]; }
    };

    static void ArgMins(NarrowLanes fg, NarrowLanes bg, int& fgIndex, int& bgIndex) {
        fgIndex = FirstSmallestLane(fg);
        bgIndex = FirstSmallestLane(bg);
    }

    static void ArgMins(Lanes fg, Lanes bg, int& fgIndex, int& bgIndex) {
        fgIndex = FirstSmallestLane(fg, 16);
        bgIndex = FirstSmallestLane(bg, 8);
    }
};

}  // namespace

void ScoreBandPortable(const FastKernelInput& input, const std::uint8_t* bandPixels,
                       std::size_t rowBytes, int n, BandChoices& out, KernelScratch& scratch) {
    ScoreBandWith<PortableLaneOps>(input, bandPixels, rowBytes, n, out, scratch);
}

CellChoice ScoreCellPortable(const FastKernelInput& input, const std::uint8_t* cellPixels,
                             std::size_t rowBytes, int halfCells, KernelScratch& scratch) {
    return ScoreCellWith<PortableLaneOps>(input, cellPixels, rowBytes, halfCells, scratch);
}

}  // namespace glyphoria

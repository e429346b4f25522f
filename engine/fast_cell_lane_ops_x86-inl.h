// The lane operations of the x86 cell scorers, on AVX2 instructions: 16 lanes in one register,
// minima with PHMINPOSUW. Included by the AVX2 unit and by the AVX-512 one, which builds the same
// code where 64-byte vectors (the paired sums) take one register.
//
// Include only from a kernel unit compiled with at least -mavx2.
#pragma once

#include <immintrin.h>

#include "engine/fast_cell_kernel-inl.h"

namespace glyphoria {

namespace {

// Channel c (0 blue, 1 green, 2 red) of the 7 pixels of a half-cell row as 16-bit lanes 0..6.
// `first` holds the row's bytes 0..15 (pixels 0..4), `last` its bytes 5..20 (pixels 5 and 6 at
// 10..15); -1 selects zero.
__m128i Channel(__m128i first, __m128i last, char c) {
    const __m128i fromFirst =
        _mm_setr_epi8(c, -1, 3 + c, -1, 6 + c, -1, 9 + c, -1, 12 + c, -1, -1, -1, -1, -1, -1, -1);
    const __m128i fromLast =
        _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 10 + c, -1, 13 + c, -1, -1, -1);
    return _mm_or_si128(_mm_shuffle_epi8(first, fromFirst), _mm_shuffle_epi8(last, fromLast));
}

struct Avx2LaneOps {
    // ColorIndex for 7 pixels at once; the two loads read exactly the row's 21 bytes.
    static void RowColorIndices(const std::uint8_t* row, std::uint16_t colors[8]) {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
        const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 5));
        const __m128i blue = _mm_srli_epi16(Channel(first, last, 0), 3);
        const __m128i green = _mm_slli_epi16(_mm_srli_epi16(Channel(first, last, 1), 3), 5);
        const __m128i red = _mm_slli_epi16(_mm_srli_epi16(Channel(first, last, 2), 3), 10);
        _mm_store_si128(reinterpret_cast<__m128i*>(colors),
                        _mm_or_si128(_mm_or_si128(red, green), blue));
    }

    static Lanes Distances(const std::uint8_t* sixteen) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sixteen));
        return reinterpret_cast<Lanes>(_mm256_cvtepu8_epi16(bytes));
    }

    // The entries of the set's colours, by one byte shuffle (0xFF picks zero).
    static NarrowLanes NarrowDistances(const std::uint8_t* sixteen, const NarrowLaneSet& set) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sixteen));
        const __m128i picked =
            _mm_shuffle_epi8(bytes, _mm_load_si128(reinterpret_cast<const __m128i*>(set.colors)));
        return reinterpret_cast<NarrowLanes>(_mm_cvtepu8_epi16(picked));
    }

    static __m128i Low(Lanes lanes) {
        return _mm256_castsi256_si128(reinterpret_cast<__m256i>(lanes));
    }
    static __m128i High(Lanes lanes) {
        return _mm256_extracti128_si256(reinterpret_cast<__m256i>(lanes), 1);
    }

    static int MinCost(Lanes fg, Lanes bg) {
        const __m128i fgMin = _mm_minpos_epu16(_mm_min_epu16(Low(fg), High(fg)));
        const __m128i bgMin = _mm_minpos_epu16(Low(bg));
        return _mm_extract_epi16(fgMin, 0) + _mm_extract_epi16(bgMin, 0);
    }

    // The best glyph so far of each cell of a paired group (the lowest cost, the earliest glyph
    // among equals), kept in 32-bit lanes 0, 1, 4 and 5 for cells 0 to 3; the other lanes
    // repeat them.
    struct PairedBest {
        __m256i cost = _mm256_set1_epi32(INT_MAX);
        __m256i glyph = _mm256_setzero_si256();

        // fg[p] and bg[p] hold cells p and p + 2. Their minima are folded together, halving the
        // candidates each step, so one pass finds the eight minima of the four cells.
        void Offer(const Lanes fg[2], const Lanes bg[2], int g) {
            const __m256i f0 = reinterpret_cast<__m256i>(fg[0]);
            const __m256i f1 = reinterpret_cast<__m256i>(fg[1]);
            const __m256i b0 = reinterpret_cast<__m256i>(bg[0]);
            const __m256i b1 = reinterpret_cast<__m256i>(bg[1]);
            // Each 128-bit half now serves two cells (0 and 1, or 2 and 3): four candidates for
            // the first cell's fg minimum, then four for the second's; likewise for bg.
            const __m256i fgs =
                _mm256_min_epu16(_mm256_unpacklo_epi64(f0, f1), _mm256_unpackhi_epi64(f0, f1));
            const __m256i bgs =
                _mm256_min_epu16(_mm256_unpacklo_epi64(b0, b1), _mm256_unpackhi_epi64(b0, b1));
            // Two candidates (one 32-bit lane) each: first cell's fg, second's fg, first's bg,
            // second's bg.
            const __m256 fgFloats = _mm256_castsi256_ps(fgs);
            const __m256 bgFloats = _mm256_castsi256_ps(bgs);
            const __m256i two = _mm256_min_epu16(
                _mm256_castps_si256(_mm256_shuffle_ps(fgFloats, bgFloats, _MM_SHUFFLE(2, 0, 2, 0))),
                _mm256_castps_si256(
                    _mm256_shuffle_ps(fgFloats, bgFloats, _MM_SHUFFLE(3, 1, 3, 1))));
            // The four minima as 32-bit numbers, then each cell's fg + bg in the lanes 0 and 1.
            const __m256i one = _mm256_min_epu16(two, _mm256_srli_epi32(two, 16));
            const __m256i costs =
                _mm256_add_epi32(one, _mm256_shuffle_epi32(one, _MM_SHUFFLE(1, 0, 3, 2)));
            const __m256i better = _mm256_cmpgt_epi32(cost, costs);
            cost = _mm256_min_epi32(cost, costs);
            glyph = _mm256_blendv_epi8(glyph, _mm256_set1_epi32(g), better);
        }
        int Cost(int k) const { return Lane(cost, k); }
        int Glyph(int k) const { return Lane(glyph, k); }

        static int Lane(__m256i lanes, int k) {
            alignas(32) std::int32_t values[8];
            _mm256_store_si256(reinterpret_cast<__m256i*>(values), lanes);
            return values[k % 2 + 4 * (k / 2)];
        }
    };

    static void ArgMins(NarrowLanes fg, NarrowLanes bg, int& fgIndex, int& bgIndex) {
        fgIndex = _mm_extract_epi16(_mm_minpos_epu16(reinterpret_cast<__m128i>(fg)), 1);
        bgIndex = _mm_extract_epi16(_mm_minpos_epu16(reinterpret_cast<__m128i>(bg)), 1);
    }

    // PHMINPOSUW gives the minimum and the lowest lane holding it.
    static void ArgMins(Lanes fg, Lanes bg, int& fgIndex, int& bgIndex) {
        const __m128i low = _mm_minpos_epu16(Low(fg));
        const __m128i high = _mm_minpos_epu16(High(fg));
        fgIndex = _mm_extract_epi16(low, 0) <= _mm_extract_epi16(high, 0)
                      ? _mm_extract_epi16(low, 1)
                      : 8 + _mm_extract_epi16(high, 1);
        bgIndex = _mm_extract_epi16(_mm_minpos_epu16(Low(bg)), 1);
    }
};

}  // namespace

}  // namespace glyphoria

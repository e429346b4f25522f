// The fast cell scorer for processors with AVX2 (this unit is compiled with -mavx2 and only
// called after a run-time check): 16 lanes in one register, minima with PHMINPOSUW.
#if GLYPHORIA_AVX2_KERNEL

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

    // The costs of the two cells whose narrow lanes share the vectors.
    static void PairMinCosts(Lanes fg, Lanes bg, int costs[2]) {
        costs[0] = _mm_extract_epi16(_mm_minpos_epu16(Low(fg)), 0) +
                   _mm_extract_epi16(_mm_minpos_epu16(Low(bg)), 0);
        costs[1] = _mm_extract_epi16(_mm_minpos_epu16(High(fg)), 0) +
                   _mm_extract_epi16(_mm_minpos_epu16(High(bg)), 0);
    }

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

void ScoreBandAvx2(const FastKernelInput& input, const std::uint8_t* bandPixels,
                   std::size_t rowBytes, int n, BandChoices& out, KernelScratch& scratch) {
    ScoreBandWith<Avx2LaneOps>(input, bandPixels, rowBytes, n, out, scratch);
}

CellChoice ScoreCellAvx2(const FastKernelInput& input, const std::uint8_t* cellPixels,
                         std::size_t rowBytes, int halfCells, KernelScratch& scratch) {
    return ScoreCellWith<Avx2LaneOps>(input, cellPixels, rowBytes, halfCells, scratch);
}

#endif

}  // namespace glyphoria

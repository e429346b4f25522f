// The row arithmetic of error diffusion for processors with AVX2 (this unit is compiled with
// -mavx2 and only called after a run-time check): 16 values at a time in 16-bit lanes. A carried
// share round(e x s / 2^k) is one PMULHRSW, (e x m + 2^14) >> 15 with m = s << (15 - k), exact
// for these ranges (|e| <= 1020, s <= 256), and PACKUSWB clamps to 0..255 as the portable code
// does.
#if GLYPHORIA_AVX2_KERNEL

#include <immintrin.h>

#include "engine/diffusion_rows.h"

namespace glyphoria {

namespace {

__m256i Widen(const std::uint8_t* at) {
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
}

__m128i Narrow(__m256i lanes) {
    return _mm_packus_epi16(_mm256_castsi256_si128(lanes), _mm256_extracti128_si256(lanes, 1));
}

// Values [0, kCount) of a cell's row carried onto the next cell's row, 16 at a time, the last
// 16 ending at kCount; all are read before any is written, so the overlap is carried once.
// Returns a mask of the changed values (nonzero when one changed).
template <int kCount>
int CarryRowPart(const std::uint8_t* wanted, const std::uint8_t* drawn, std::uint8_t* right,
                 __m256i multiplier) {
    constexpr int kChunks = (kCount + 15) / 16;
    __m128i carried[kChunks];
    int changed = 0;
    for (int c = 0; c < kChunks; ++c) {
        const int at = c + 1 < kChunks ? 16 * c : kCount - 16;
        const __m256i error = _mm256_sub_epi16(Widen(wanted + at), Widen(drawn + at));
        const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(right + at));
        carried[c] = Narrow(
            _mm256_add_epi16(_mm256_cvtepu8_epi16(old), _mm256_mulhrs_epi16(error, multiplier)));
        changed |= _mm_movemask_epi8(_mm_cmpeq_epi8(carried[c], old)) ^ 0xFFFF;
    }
    for (int c = 0; c < kChunks; ++c) {
        const int at = c + 1 < kChunks ? 16 * c : kCount - 16;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(right + at), carried[c]);
    }
    return changed;
}

}  // namespace

bool CarryRowsRightAvx2(std::uint8_t* wanted, std::size_t wantedStride, const std::uint8_t* drawn,
                        std::size_t drawnStride, int values, int nextValues, int strength) {
    const __m256i multiplier = _mm256_set1_epi16(static_cast<short>(strength << 6));
    const auto part = [multiplier](auto count, const std::uint8_t* wantedPart,
                                   const std::uint8_t* drawnPart, std::uint8_t* right) {
        return CarryRowPart<count()>(wantedPart, drawnPart, right, multiplier);
    };
    return ForEachRowPart(wanted, wantedStride, drawn, drawnStride, values, nextValues, part) != 0;
}

void CarryRowBelowAvx2(const std::uint8_t* wanted, const std::uint8_t* drawn, std::uint8_t* below,
                       std::int16_t* error, int values, int strength) {
    int v = 0;
    for (; v + 16 <= values; v += 16) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(error + v),
                            _mm256_sub_epi16(Widen(wanted + v), Widen(drawn + v)));
    }
    for (; v < values; ++v) error[v] = static_cast<std::int16_t>(wanted[v] - drawn[v]);
    const __m256i multiplier = _mm256_set1_epi16(static_cast<short>(strength << 4));
    const auto errorAt = [error](int at) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(error + at));
    };
    // The values between the outermost pixels, 16 at a time; the rest one at a time.
    for (v = 3; v + 16 <= values - 3; v += 16) {
        const __m256i sum = _mm256_add_epi16(_mm256_add_epi16(errorAt(v - 3), errorAt(v + 3)),
                                             _mm256_slli_epi16(errorAt(v), 1));
        const __m128i carried =
            Narrow(_mm256_add_epi16(Widen(below + v), _mm256_mulhrs_epi16(sum, multiplier)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(below + v), carried);
    }
    for (int k = 0; k < 3 && k < values; ++k) CarryValueBelow(error, below, k, values, strength);
    for (int k = v > 3 ? v : 3; k < values; ++k) CarryValueBelow(error, below, k, values, strength);
}

}  // namespace glyphoria

#endif

#include "engine/diffusion_rows.h"

#include <algorithm>

namespace glyphoria {

namespace {

// Half of the error goes to the right, half below; below, 1/4, 1/2, 1/4 over three pixels. As a
// shift: the carried value is (error x weight x strength units) >> these bits, rounded.
constexpr int kRightShift = 9;   // 1/2 of 1/256ths
constexpr int kBelowShift = 11;  // 1/2 x 1/4 of 1/256ths

// (value >> bits) rounded half up; C++20 makes >> of a negative value an arithmetic shift, so
// it is the same on every platform.
int ShiftRounded(int value, int bits) {
    return (value + (1 << (bits - 1))) >> bits;
}

std::uint8_t Shifted(std::uint8_t value, int shift) {
    return static_cast<std::uint8_t>(std::clamp(value + shift, 0, 255));
}

// Values [0, kCount) of a cell's row carried onto the next cell's row; an OR of the changes.
template <int kCount>
int CarryRowPart(const std::uint8_t* __restrict wanted, const std::uint8_t* __restrict drawn,
                 std::uint8_t* __restrict right, int strength) {
    int changed = 0;
    for (int k = 0; k < kCount; ++k) {
        const int error = wanted[k] - drawn[k];
        const std::uint8_t carried = Shifted(right[k], ShiftRounded(error * strength, kRightShift));
        changed |= carried ^ right[k];
        right[k] = carried;
    }
    return changed;
}

}  // namespace

bool CarryRowsRightPortable(std::uint8_t* wanted, std::size_t wantedStride,
                            const std::uint8_t* drawn, std::size_t drawnStride, int values,
                            int nextValues, int strength) {
    const auto part = [strength](auto count, const std::uint8_t* wantedPart,
                                 const std::uint8_t* drawnPart, std::uint8_t* right) {
        return CarryRowPart<count()>(wantedPart, drawnPart, right, strength);
    };
    return ForEachRowPart(wanted, wantedStride, drawn, drawnStride, values, nextValues, part) != 0;
}

void CarryValueBelow(const std::int16_t* error, std::uint8_t* below, int v, int values,
                     int strength) {
    const int left = v >= 3 ? error[v - 3] : error[v];
    const int right = v + 3 < values ? error[v + 3] : error[v];
    below[v] =
        Shifted(below[v], ShiftRounded((left + 2 * error[v] + right) * strength, kBelowShift));
}

void CarryRowBelowPortable(const std::uint8_t* wanted, const std::uint8_t* drawn,
                           std::uint8_t* below, std::int16_t* error, int values, int strength) {
    for (int v = 0; v < values; ++v) error[v] = static_cast<std::int16_t>(wanted[v] - drawn[v]);
    for (int v = 0; v < values; ++v) CarryValueBelow(error, below, v, values, strength);
}

bool DiffusionRowsUseAvx2() {
#if GLYPHORIA_AVX2_KERNEL
    static const bool avx2 = __builtin_cpu_supports("avx2") != 0;
    return avx2;
#else
    return false;
#endif
}

bool CarryRowsRight(std::uint8_t* wanted, std::size_t wantedStride, const std::uint8_t* drawn,
                    std::size_t drawnStride, int values, int nextValues, int strength) {
#if GLYPHORIA_AVX2_KERNEL
    if (DiffusionRowsUseAvx2()) {
        return CarryRowsRightAvx2(wanted, wantedStride, drawn, drawnStride, values, nextValues,
                                  strength);
    }
#endif
    return CarryRowsRightPortable(wanted, wantedStride, drawn, drawnStride, values, nextValues,
                                  strength);
}

void CarryRowBelow(const std::uint8_t* wanted, const std::uint8_t* drawn, std::uint8_t* below,
                   std::int16_t* error, int values, int strength) {
#if GLYPHORIA_AVX2_KERNEL
    if (DiffusionRowsUseAvx2())
        return CarryRowBelowAvx2(wanted, drawn, below, error, values, strength);
#endif
    CarryRowBelowPortable(wanted, drawn, below, error, values, strength);
}

}  // namespace glyphoria

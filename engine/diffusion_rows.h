// The row arithmetic of error diffusion (band_diffusion.h): a cell's error carried into the next
// cell of its band and into the band below. Integer only, so every implementation gives the same
// bytes; the AVX2 one is used where the processor has it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/converter.h"

namespace glyphoria {

// Values [0, values) of each of a cell's kCellHeight rows carried onto the next cell's rows
// (values are bytes, 3 a pixel): value k of a row goes to value k of the same row of the next
// cell, which starts right after the cell and is nextValues long; a wider cell wraps around a
// narrower next one. Carried: round((wanted - drawn) x strength / 512); results clamp to 0..255.
// `wanted` and `drawn` are the cell's top-left values in rasters of the given row strides;
// values and nextValues are 21 or 42 (one half-cell or two). True when a value changed.
bool CarryRowsRight(std::uint8_t* wanted, std::size_t wantedStride, const std::uint8_t* drawn,
                    std::size_t drawnStride, int values, int nextValues, int strength);

// One pixel row's error (wanted - drawn, into `error`, `values` long) carried into the row below
// with weights 1/4, 1/2, 1/4 over the value below and those of the neighbouring pixels, times
// strength / 512, rounded; the outermost pixels keep the share that would fall outside.
void CarryRowBelow(const std::uint8_t* wanted, const std::uint8_t* drawn, std::uint8_t* below,
                   std::int16_t* error, int values, int strength);

// The walk CarryRowsRight makes: part(kCount, wanted, drawn, right) for each part of each row
// that is carried onto the next cell's row, kCount (21 or 42, as a std::integral_constant)
// values long; returns the OR of what the parts return.
template <class Part>
int ForEachRowPart(std::uint8_t* wanted, std::size_t wantedStride, const std::uint8_t* drawn,
                   std::size_t drawnStride, int values, int nextValues, Part part) {
    constexpr int kHalfCellValues = kHalfCellWidth * 3;
    int result = 0;
    for (int r = 0; r < kCellHeight; ++r) {
        std::uint8_t* row = wanted + r * wantedStride;
        const std::uint8_t* drawnRow = drawn + r * drawnStride;
        for (int from = 0; from < values; from += nextValues) {
            if (values - from >= 2 * kHalfCellValues && nextValues == 2 * kHalfCellValues) {
                result |= part(std::integral_constant<int, 2 * kHalfCellValues>{}, row + from,
                               drawnRow + from, row + values);
            } else {
                result |= part(std::integral_constant<int, kHalfCellValues>{}, row + from,
                               drawnRow + from, row + values);
            }
        }
    }
    return result;
}

// The implementations behind them, for tests that compare them.
bool CarryRowsRightPortable(std::uint8_t* wanted, std::size_t wantedStride,
                            const std::uint8_t* drawn, std::size_t drawnStride, int values,
                            int nextValues, int strength);
void CarryRowBelowPortable(const std::uint8_t* wanted, const std::uint8_t* drawn,
                           std::uint8_t* below, std::int16_t* error, int values, int strength);
// Value v of CarryRowBelow, from the row's error.
void CarryValueBelow(const std::int16_t* error, std::uint8_t* below, int v, int values,
                     int strength);
#if GLYPHORIA_AVX2_KERNEL
bool CarryRowsRightAvx2(std::uint8_t* wanted, std::size_t wantedStride, const std::uint8_t* drawn,
                        std::size_t drawnStride, int values, int nextValues, int strength);
void CarryRowBelowAvx2(const std::uint8_t* wanted, const std::uint8_t* drawn, std::uint8_t* below,
                       std::int16_t* error, int values, int strength);
#endif
// True when CarryRowsRight and CarryRowBelow use the AVX2 implementation.
bool DiffusionRowsUseAvx2();

}  // namespace glyphoria

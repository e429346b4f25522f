#include "engine/band_diffusion.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

namespace glyphoria {

namespace {

constexpr int kStrengthOne = 256;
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

// The row loops are plain integer loops over rows that do not overlap, which the compiler
// vectorises; they are built for AVX2 as well as the baseline and the processor picks one. Both
// give the same bytes, integer arithmetic being exact. Under the sanitizers they are built once:
// the function resolvers that pick a clone run before ThreadSanitizer has started, and crash it.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define GLYPHORIA_ROW_LOOP
#else
#define GLYPHORIA_ROW_LOOP __attribute__((target_clones("avx2", "default")))
#endif

// Values [0, kCount) of a cell's row carried onto the next cell's row; an OR of the changes. The
// count is known when compiling (a half-cell's or two), so the loop is unrolled and vectorised
// whole: a cell's rows are short, and a loop of unknown length spends most of its time in setup.
template <int kCount>
[[gnu::always_inline]] inline int CarryRowPart(const std::uint8_t* __restrict wanted,
                                               const std::uint8_t* __restrict drawn,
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

// Pixel k of each of a cell's rows goes to pixel k of the next cell's row, a wider cell wrapping
// around a narrower next one. `wanted` and `drawn` are the cell's top-left pixels in rasters of
// the given row strides. True when a value changed: a weak error often rounds to nothing.
GLYPHORIA_ROW_LOOP bool CarryRowsRight(std::uint8_t* wanted, std::size_t wantedStride,
                                       const std::uint8_t* drawn, std::size_t drawnStride,
                                       int values, int nextValues, int strength) {
    constexpr int kHalfCellValues = kHalfCellWidth * 3;
    int changed = 0;
    for (int r = 0; r < kCellHeight; ++r) {
        std::uint8_t* row = wanted + r * wantedStride;
        const std::uint8_t* drawnRow = drawn + r * drawnStride;
        for (int from = 0; from < values; from += nextValues) {
            if (std::min(nextValues, values - from) == 2 * kHalfCellValues) {
                changed |= CarryRowPart<2 * kHalfCellValues>(row + from, drawnRow + from,
                                                             row + values, strength);
            } else {
                changed |= CarryRowPart<kHalfCellValues>(row + from, drawnRow + from, row + values,
                                                         strength);
            }
        }
    }
    return changed != 0;
}

// A pixel row's error to the row below: 1/4, 1/2, 1/4 over the pixel below and its neighbours;
// the outermost pixels keep the share that would fall outside the picture.
GLYPHORIA_ROW_LOOP void CarryRowBelow(const std::uint8_t* __restrict wanted,
                                      const std::uint8_t* __restrict drawn,
                                      std::uint8_t* __restrict below, int* __restrict error,
                                      int values, int strength) {
    for (int v = 0; v < values; ++v) error[v] = wanted[v] - drawn[v];
    for (int v = 0; v < std::min(3, values); ++v) {
        const int sum = 3 * error[v] + (v + 3 < values ? error[v + 3] : error[v]);
        below[v] = Shifted(below[v], ShiftRounded(sum * strength, kBelowShift));
    }
    for (int v = 3; v < values - 3; ++v) {
        const int sum = error[v - 3] + 2 * error[v] + error[v + 3];
        below[v] = Shifted(below[v], ShiftRounded(sum * strength, kBelowShift));
    }
    for (int v = std::max(3, values - 3); v < values; ++v) {
        below[v] =
            Shifted(below[v], ShiftRounded((error[v - 3] + 3 * error[v]) * strength, kBelowShift));
    }
}

}  // namespace

int BandDiffusion::StrengthUnits(double strength) {
    const long units = std::lround(strength * kStrengthOne);
    return static_cast<int>(std::clamp<long>(units, 1, kStrengthOne));
}

BandDiffusion::BandDiffusion(CConverter& converter) : m_converter(converter) {}

BandDiffusion::~BandDiffusion() {
    if (m_started) std::swap(m_converter.m_scaledRaster, m_original);
}

bool BandDiffusion::Start() {
    try {
        m_original = m_converter.m_scaledRaster;
        m_error.assign(static_cast<std::size_t>(m_converter.m_artWidth) * 3, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_strength = StrengthUnits(m_converter.GetDither().strength);
    m_started = true;
    return true;
}

void BandDiffusion::ConvertAlong(int band, const int* path, int n, BandCandidates& candidates,
                                 const CellScorer& rescore) {
    // A cell whose pixels are as they were when the band was scored keeps its candidate.
    bool changed = false;
    for (int p = 0; p < n; p += path[p]) {
        if (changed) rescore(p, path[p]);
        StoreAndDrawCell(m_converter, band, candidates, p, path[p]);
        const int next = p + path[p];
        changed = next < n && CarryRight(band, p, path[p], path[next]);
    }
    if (band + 1 < BandCount(m_converter.m_scaledHeight)) CarryBelow(band);
}

bool BandDiffusion::CarryRight(int band, int position, int halfCells, int nextHalfCells) {
    const int first = position * kHalfCellWidth * 3;
    const int top = kCellHeight * band;
    return CarryRowsRight(
        m_converter.m_scaledRaster.Row(top) + first, m_converter.m_scaledRaster.RowBytes(),
        m_converter.m_artRaster.Row(top) + first, m_converter.m_artRaster.RowBytes(),
        halfCells * kHalfCellWidth * 3, nextHalfCells * kHalfCellWidth * 3, m_strength);
}

// Every cell's pixels are changed only before the cell is converted, so once the band is done
// its target minus its drawing is the error each cell had when it was converted.
void BandDiffusion::CarryBelow(int band) {
    const int values = m_converter.m_artWidth * 3;
    if (values == 0) return;
    for (int r = 0; r < kCellHeight; ++r) {
        CarryRowBelow(m_converter.m_scaledRaster.Row(kCellHeight * band + r),
                      m_converter.m_artRaster.Row(kCellHeight * band + r),
                      m_converter.m_scaledRaster.Row(kCellHeight * (band + 1) + r), m_error.data(),
                      values, m_strength);
    }
}

}  // namespace glyphoria

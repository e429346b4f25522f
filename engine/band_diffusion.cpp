#include "engine/band_diffusion.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

namespace {

constexpr int kStrengthOne = 256;
constexpr int kBelowWeights = 4;  // neighbour 1, below 2, neighbour 1
constexpr int kShares = 2;        // half to the right, half below

// value / divisor rounded half away from zero, the same on every platform.
int DivideRounded(int value, int divisor) {
    return value >= 0 ? (value + divisor / 2) / divisor : -((-value + divisor / 2) / divisor);
}

std::uint8_t Shifted(std::uint8_t value, int shift) {
    return static_cast<std::uint8_t>(std::clamp(value + shift, 0, 255));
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
    const std::size_t drawnValues =
        static_cast<std::size_t>(m_converter.m_artWidth) * kCellHeight * 3;
    try {
        m_original = m_converter.m_scaledRaster;
        m_below.assign(drawnValues, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_strength = StrengthUnits(m_converter.GetDither().strength);
    m_started = true;
    return true;
}

void BandDiffusion::ConvertAlong(int band, const int* path, int n, BandCandidates& candidates,
                                 const CellScorer& rescore) {
    for (int p = 0; p < n; p += path[p]) {
        rescore(p, path[p]);
        StoreAndDrawCell(m_converter, band, candidates, p, path[p]);
        const int next = p + path[p];
        CarryFromCell(band, p, path[p], next < n ? path[next] : 0);
    }
    CarryBelow(band);
}

void BandDiffusion::CarryFromCell(int band, int position, int halfCells, int nextHalfCells) {
    PixelRaster& target = m_converter.m_scaledRaster;
    const PixelRaster& art = m_converter.m_artRaster;
    const int rowValues = m_converter.m_artWidth * 3;
    const int first = position * kHalfCellWidth * 3;
    const int values = halfCells * kHalfCellWidth * 3;
    const int nextValues = nextHalfCells * kHalfCellWidth * 3;
    for (int r = 0; r < kCellHeight; ++r) {
        std::uint8_t* wanted = target.Row(kCellHeight * band + r) + first;
        const std::uint8_t* drawn = art.Row(kCellHeight * band + r) + first;
        int* below = m_below.data() + static_cast<std::size_t>(r) * rowValues;
        for (int v = 0; v < values; ++v) {
            const int error = wanted[v] - drawn[v];
            if (nextValues > 0) {
                std::uint8_t& right = wanted[values + v % nextValues];
                right = Shifted(right, DivideRounded(error * m_strength, kShares * kStrengthOne));
            }
            // The outermost columns keep the share that would fall outside the picture.
            const int at = first + v;
            below[at >= 3 ? at - 3 : at] += error;
            below[at] += 2 * error;
            below[at + 3 < rowValues ? at + 3 : at] += error;
        }
    }
}

void BandDiffusion::CarryBelow(int band) {
    const int rowValues = m_converter.m_artWidth * 3;
    const bool last = band + 1 >= BandCount(m_converter.m_scaledHeight);
    for (int r = 0; r < kCellHeight && !last; ++r) {
        std::uint8_t* below = m_converter.m_scaledRaster.Row(kCellHeight * (band + 1) + r);
        const int* carried = m_below.data() + static_cast<std::size_t>(r) * rowValues;
        for (int v = 0; v < rowValues; ++v) {
            below[v] = Shifted(below[v], DivideRounded(carried[v] * m_strength,
                                                       kShares * kBelowWeights * kStrengthOne));
        }
    }
    std::fill(m_below.begin(), m_below.end(), 0);
}

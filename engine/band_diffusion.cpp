#include "engine/band_diffusion.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "engine/band_converter.h"

namespace {

constexpr int kStrengthOne = 256;
constexpr int kWeightSum = 4;  // neighbour 1, below 2, neighbour 1

// value / divisor rounded half away from zero, the same on every platform.
int DivideRounded(int value, int divisor) {
    return value >= 0 ? (value + divisor / 2) / divisor : -((-value + divisor / 2) / divisor);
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
        m_carried.assign(drawnValues, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_strength = StrengthUnits(m_converter.GetDither().strength);
    m_started = true;
    return true;
}

void BandDiffusion::CarryBelow(int band) {
    if (band + 1 >= BandCount(m_converter.m_scaledHeight)) return;
    PixelRaster& target = m_converter.m_scaledRaster;
    const PixelRaster& art = m_converter.m_artRaster;
    const int values = m_converter.m_artWidth * 3;
    std::fill(m_carried.begin(), m_carried.end(), 0);
    for (int r = 0; r < kCellHeight; ++r) {
        const std::uint8_t* wanted = target.Row(kCellHeight * band + r);
        const std::uint8_t* drawn = art.Row(kCellHeight * band + r);
        int* carried = m_carried.data() + static_cast<std::size_t>(r) * values;
        for (int v = 0; v < values; ++v) {
            const int error = wanted[v] - drawn[v];
            // The outermost columns keep the share that would fall outside the picture.
            const int left = v >= 3 ? v - 3 : v;
            const int right = v + 3 < values ? v + 3 : v;
            carried[left] += error;
            carried[v] += 2 * error;
            carried[right] += error;
        }
    }
    for (int r = 0; r < kCellHeight; ++r) {
        std::uint8_t* below = target.Row(kCellHeight * (band + 1) + r);
        const int* carried = m_carried.data() + static_cast<std::size_t>(r) * values;
        for (int v = 0; v < values; ++v) {
            const int shift = DivideRounded(carried[v] * m_strength, kWeightSum * kStrengthOne);
            below[v] = static_cast<std::uint8_t>(std::clamp(below[v] + shift, 0, 255));
        }
    }
}

#include "engine/color_table.h"

#include <cstdio>

namespace glyphoria {

bool BuildColorTable(const CConverter& converter) {
    constexpr int kRedLevels = 32;
    for (int r = 0; r < kRedLevels; ++r) {
        char text[32];
        std::snprintf(text, sizeof text, "r:%d/%d", r + 1, kRedLevels);
        converter.ShowStatus(text);
    }
    return true;
}

const ColorTable& ColorTableFor(ColorMatch match) {
    return match == ColorMatch::Perceptual ? g_perceptualDistance : g_colorDistance;
}

const CompactColorTable& CompactColorTableFor(ColorMatch match) {
    return match == ColorMatch::Perceptual ? g_perceptualDistanceBytes : g_colorDistanceBytes;
}

const DominanceTable& DominanceTableFor(ColorMatch match) {
    return match == ColorMatch::Perceptual ? g_perceptualDominance : g_colorDominance;
}

const ColorTables& BuiltInColorTables(ColorMatch match) {
    static const ColorTables classic{&g_colorDistanceBytes, &g_colorDominance};
    static const ColorTables perceptual{&g_perceptualDistanceBytes, &g_perceptualDominance};
    return match == ColorMatch::Perceptual ? perceptual : classic;
}

}  // namespace glyphoria

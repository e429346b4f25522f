#include "engine/color_table.h"

#include <cstdio>
#include <cstdlib>

#include "engine/converter.h"

alignas(64) std::array<std::int32_t, 32 * 32 * 32 * 16> g_colorDistance;

bool BuildColorTable() {
    constexpr int kLevels = 32;
    for (int r = 0; r < kLevels; ++r) {
        for (int g = 0; g < kLevels; ++g) {
            for (int b = 0; b < kLevels; ++b) {
                for (int k = 0; k < 16; ++k) {
                    const PaletteEntry& entry = g_palette[k];  // blue, green, red
                    g_colorDistance[((r * kLevels + g) * kLevels + b) * 16 + k] =
                        std::abs(r - entry[2] / 8) + std::abs(g - entry[1] / 8) +
                        std::abs(b - entry[0] / 8);
                }
            }
        }
        char text[32];
        std::snprintf(text, sizeof text, "r:%d/%d", r + 1, kLevels);
        ShowStatus(text);
    }
    return true;
}

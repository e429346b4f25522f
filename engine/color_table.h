// Distances between colours quantised to 5 bits per channel and the 16 palette entries, built
// once at start-up so that scoring a pixel against a colour is one table read.
#pragma once

#include <array>
#include <cstdint>

// Entry ((r * 32 + g) * 32 + b) * 16 + k: Manhattan distance of the quantised colour (r, g, b)
// to the quantised palette entry k; 0..93.
alignas(64) extern std::array<std::int32_t, 32 * 32 * 32 * 16> g_colorDistance;

// Fills g_colorDistance, one red level at a time, reporting "r:%d/%d" after each. Always true.
bool BuildColorTable();

inline int ColorIndex(const std::uint8_t* pixel) {
    return ((pixel[2] >> 3) * 32 + (pixel[1] >> 3)) * 32 + (pixel[0] >> 3);
}

// Distance of a raster pixel (blue, green, red) to palette entry k.
inline int ColorDistance(const std::uint8_t* pixel, int k) {
    return g_colorDistance[ColorIndex(pixel) * 16 + k];
}

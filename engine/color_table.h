// Distances between colours quantised to 5 bits per channel and the 16 entries of the default
// palette, so that scoring a pixel against a colour is one table read. Two tables, both made at
// build time by tools/colortablegen (from the definitions in color_distance.h) and linked into
// the program as read-only data:
// - g_colorDistance, the classic match: Manhattan distance of the 5-bit levels, 0..93;
// - g_perceptualDistance, the perceptual match: the CIEDE2000 difference of the bin's middle
//   colour and the palette colour, times 1.25, rounded: 0..148 (the generator refuses anything
//   above 167, so that a 196-pixel cell always sums within 16 bits).
#pragma once

#include <array>
#include <cstdint>

#include "engine/converter.h"

namespace glyphoria {

constexpr int kColorTableEntries = 32 * 32 * 32 * 16;
using ColorTable = std::array<std::int32_t, kColorTableEntries>;

// Entry ((r * 32 + g) * 32 + b) * 16 + k: distance of the quantised colour (r, g, b) to palette
// entry k. The tables are data of engine/color_tables.S, found by their unmangled names.
extern "C" const ColorTable g_colorDistance;
extern "C" const ColorTable g_perceptualDistance;

// The same entries, one byte each (none exceeds 167), as the fast scorers read them: a conversion
// then brings a quarter of the memory into the process.
using CompactColorTable = std::array<std::uint8_t, kColorTableEntries>;
extern "C" const CompactColorTable g_colorDistanceBytes;
extern "C" const CompactColorTable g_perceptualDistanceBytes;

// For one quantised colour, notFartherThan[b] has bit a set when palette entry b is no farther
// from the colour than entry a. ANDed over many pixels, a set bit a of mask b (b < a) says that
// colour a can never beat colour b there: any sum of those pixels' distances to b is at most the
// sum to a, and the lower entry wins ties.
struct alignas(32) ColorDominance {
    std::uint16_t notFartherThan[16];
};
using DominanceTable = std::array<ColorDominance, kColorTableEntries / 16>;
extern "C" const DominanceTable g_colorDominance;
extern "C" const DominanceTable g_perceptualDominance;

// The tables one conversion reads, for one palette and one colour match: the byte entries the
// scorers sum and the dominance masks. For the default palette they are the tables above; for
// any other, tables of the same definitions built at run time (color_tables_cache.h).
struct ColorTables {
    const CompactColorTable* distance;
    const DominanceTable* dominance;
};
const ColorTables& BuiltInColorTables(ColorMatch match);

// The tables are built in; this reports the start-up progress texts "r:1/32" .. "r:32/32" that
// the table build has always shown, one per red level, to the converter's sink. Always true.
bool BuildColorTable(const CConverter& converter);

const ColorTable& ColorTableFor(ColorMatch match);
const CompactColorTable& CompactColorTableFor(ColorMatch match);
const DominanceTable& DominanceTableFor(ColorMatch match);

inline int ColorIndex(const std::uint8_t* pixel) {
    return ((pixel[2] >> 3) * 32 + (pixel[1] >> 3)) * 32 + (pixel[0] >> 3);
}

// Distance of a raster pixel (blue, green, red) to palette entry k in the given table.
inline int ColorDistance(const ColorTable& table, const std::uint8_t* pixel, int k) {
    return table[ColorIndex(pixel) * 16 + k];
}

inline int ColorDistance(const CompactColorTable& table, const std::uint8_t* pixel, int k) {
    return table[static_cast<std::size_t>(ColorIndex(pixel)) * 16 + static_cast<std::size_t>(k)];
}

// Distance of a raster pixel (blue, green, red) to palette entry k in the classic table.
inline int ColorDistance(const std::uint8_t* pixel, int k) {
    return ColorDistance(g_colorDistance, pixel, k);
}

}  // namespace glyphoria

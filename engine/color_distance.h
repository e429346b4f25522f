// The definitions of the colour-distance tables, in one place for the build-time generator
// (tools/colortablegen, which writes the default palette's tables into the program) and the
// run-time builder (color_tables_cache.h, for any other palette), so that both give the same
// entries.
//
// Entry ((r * 32 + g) * 32 + b) * 16 + k is the distance of the 5-bit colour (r, g, b) to palette
// entry k:
// - classic: the Manhattan distance of the 5-bit levels (each palette channel / 8), 0..93;
// - a perceptual space: the colour difference between the middle of the bin (level * 8 + 3.5 in
//   each channel, the mean of the eight bytes the level stands for) and the palette colour, times
//   min(1.25, 167 / the largest difference of the table), rounded; so no entry exceeds 167, and
//   the fast scorers sum a 196-pixel cell within 16 bits.
// A colour's dominance masks: bit a of mask b is set when entry b lies no farther from the colour
// than entry a does.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/palette.h"

namespace glyphoria {

inline constexpr int kDistanceLevels = 32;  // per channel
inline constexpr int kDistanceColours = kDistanceLevels * kDistanceLevels * kDistanceLevels;
inline constexpr int kDistanceEntries = kDistanceColours * 16;
inline constexpr int kMaxDistanceEntry = 167;  // 196 * 167 < 0x7FFF
static_assert(kMaxDistanceEntry <= 0xFF, "the byte tables hold every entry");

enum class DistanceSpace { Classic, Ciede2000, Oklab, Din99d };

struct DistanceMeasure {
    DistanceSpace space = DistanceSpace::Classic;
    double lightnessWeight = 1.0;  // CIEDE2000: lightness differences count this many times
};

// "classic", "ciede2000", "ciede2000:W" (W > 0), "oklab" or "din99d"; nothing for another name.
std::optional<DistanceMeasure> DistanceMeasureNamed(std::string_view name);

// Runs work(redLevel) once for every red level 0..31, on as many threads as it likes.
using LevelRunner = std::function<void(const std::function<void(int redLevel)>& work)>;

// Every entry of the measure's table for `palette`, the red levels' rows computed by `run`
// (one after another when none is given). The bins' middles are converted into a perceptual
// space once for the process, by the first `run` that needs them.
std::vector<std::int32_t> DistanceEntries(const DistanceMeasure& measure, const Palette& palette,
                                          const LevelRunner& run = {});

// The 16 dominance masks of one colour from its 16 entries.
void DominanceMasksOf(const std::int32_t* entries, std::uint16_t* masks);

}  // namespace glyphoria

// The way a ConversionSettings (include/glyphoria/settings.hpp) reaches a conversion. Every
// program builds that one value (the command line from its options, the library from
// glyphoria_set, the desktop program from its form) and hands it whole to PrepareConversion,
// which checks it (CheckSettings) and gives it to a converter; nothing reaches a conversion
// another way.
#pragma once

#include <string>

#include "engine/converter.h"
#include "glyphoria/glyphoria.hpp"
#include "library/art_size.h"
#include "picture/picture_limits.h"

namespace glyphoria {

inline constexpr ScaleLimit kDesktopScaleLimit{kRasterWidth, kRasterHeight};

// The limits a picture is decoded within for these settings. When the art's size is given in
// characters, a large picture is shrunk only as far as the art's pixels need rather than inside
// 800 x 600; not when offsets are given, which count pixels of the picture fitted as before.
PictureLimits PictureLimitsFor(const ConversionSettings& settings);

// The palette the settings convert for: their own, or their board's, or pcman.
PaletteColors PaletteOf(const ConversionSettings& settings);
// Those colours as the engine stores them (blue, green, red).
Palette EnginePalette(const PaletteColors& colors);

// Checks the settings and gives the converter all of them that do not depend on the picture:
// colour match, palette, font, character set, dither, scale limit.
// The reason when they cannot be converted (or the colour tables of a new palette cannot be
// built); the converter is untouched then, but for the colour match in that second case.
std::string PrepareConversion(CConverter& converter, const ConversionSettings& settings,
                              const char* prefix);

// The rates that give the settings' art size for the converter's loaded picture (offsets
// included), or the settings' own rates when no size is given.
ScaleRates RatesFor(const CConverter& converter, const ConversionSettings& settings);

// Scales the loaded picture of a prepared converter with the settings' rates and offsets (and
// gives it their colours); false when memory ran out.
bool ScaleLoaded(CConverter& converter, const ConversionSettings& settings);

// ScaleLoaded, then the conversion; false when memory ran out.
bool ConvertLoaded(CConverter& converter, const ConversionSettings& settings);

}  // namespace glyphoria

// The settings of one conversion in one value. Every program builds a ConversionSettings (the
// command line from its options, the library from glyphoria_set, the desktop program from its
// form) and hands it whole to PrepareConversion, which checks it and gives it to a converter;
// nothing reaches a conversion another way.
#pragma once

#include <array>
#include <string>

#include "engine/converter.h"
#include "library/art_size.h"
#include "library/terminal_art.h"
#include "picture/picture_limits.h"

namespace glyphoria {

// The largest scaled picture, in pixels. The default is the largest art the command line makes
// (1000 x 1000 characters); the desktop program keeps its 800 x 600 world.
struct ScaleLimit {
    int width = kMaxArtColumns * kHalfCellWidth;
    int height = kMaxArtRows * kCellHeight;
};
inline constexpr ScaleLimit kDesktopScaleLimit{kRasterWidth, kRasterHeight};

// Every field with its default, and the option that sets it. The defaults are for people at a
// terminal: every colour, the larger block set and the perceptual match.
struct ConversionSettings {
    static constexpr int kDefaultPreset = 3;
    static constexpr std::array<int, 16> kEveryColor{1, 1, 1, 1, 1, 1, 1, 1,
                                                     1, 1, 1, 1, 1, 1, 1, 1};

    // width, height, size: the art's size in characters (none: the rates decide). Columns are
    // kept as given; the conversion rounds an odd count down.
    ArtSizeRequest artSize;
    const char* sizeOption = nullptr;  // which of the three set it: they exclude each other
    // x-rate, y-rate: pixels of art per picture pixel, 0..100; not together with a size.
    double xRate = 1.0;
    double yRate = 1.0;
    bool ratesGiven = false;
    // dx, dy: offsets in picture pixels.
    int dx = 0;
    int dy = 0;
    // scale-limit: the scaled picture is cut at this size.
    ScaleLimit scaleLimit;
    // colors: the palette entries that may be used; at least two, one of them 0..7.
    std::array<int, 16> colorEnabled = kEveryColor;
    // preset, charset, charset-file: the character set as GBK bytes. Empty is a set of its own,
    // the space alone: a mosaic of background colours.
    std::string charsetGbk = PresetText(kDefaultPreset);
    // match: how pixels are compared with the palette.
    ColorMatch colorMatch = ColorMatch::Perceptual;
    // dither: off, or error diffusion at a strength.
    DitherSetting dither;
    // cjk-width: the terminal draws ambiguous-width characters two columns wide.
    bool cjkWidth = false;
    // bright: how terminal text shows the colours 8..15.
    BrightForm brightForm = BrightForm::Colors;
    // max-pixels, bg: how large a picture may be, the colour under its transparent parts.
    PictureLimits pictureLimits;
};

// The desktop program's settings at start: rates 1, no offsets, black and bright white, preset
// 色块, the classic colour match, no dither, the 800 x 600 scale limit.
ConversionSettings DesktopSettings();

// The reason the settings cannot be converted, naming options as `prefix` + name, or "". The
// command line and the library refuse with the same reasons.
std::string CheckConversionSettings(const ConversionSettings& settings, const char* prefix);

// The limits a picture is decoded within for these settings. When the art's size is given in
// characters, a large picture is shrunk only as far as the art's pixels need rather than inside
// 800 x 600; not when offsets are given, which count pixels of the picture fitted as before.
PictureLimits PictureLimitsFor(const ConversionSettings& settings);

// Checks the settings and gives the converter all of them that do not depend on the picture:
// font, character set (parsed again only when it changed), colour match, dither, scale limit.
// The reason when they cannot be converted; the converter is untouched then.
std::string PrepareConversion(CConverter& converter, const ConversionSettings& settings,
                              const char* prefix);

// The rates that give the settings' art size for the converter's loaded picture (offsets
// included), or the settings' own rates when no size is given.
ScaleRates RatesFor(const CConverter& converter, const ConversionSettings& settings);

// Scales and converts the loaded picture of a prepared converter with the settings' rates,
// offsets and colours; false when memory ran out.
bool ConvertLoaded(CConverter& converter, const ConversionSettings& settings);

}  // namespace glyphoria

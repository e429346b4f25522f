#include "library/conversion_settings.h"

#include <algorithm>
#include <climits>
#include <new>

#include "library/board_text.h"
#include "res/font_block.h"

namespace glyphoria {

namespace {

// The program's start-up preset: 色块.
constexpr int kDesktopPreset = 2;

std::string ColorChoiceReason(ColorChoice choice, const std::string& shown) {
    switch (choice) {
        case ColorChoice::TooFewColors:
            return shown + " needs at least two colours";
        case ColorChoice::NoBackground:
            return shown + " needs at least one background colour, one of 0..7";
        case ColorChoice::Usable:
            break;
    }
    return {};
}

}  // namespace

PaletteColors PaletteOf(const ConversionSettings& settings) {
    if (settings.palette) return *settings.palette;
    const BoardTarget* board = FindBoardTarget(settings.board);
    const NamedPalette* named = FindNamedPalette(board != nullptr ? board->palette : "");
    return (named != nullptr ? named : &NamedPalettes().front())->colors;
}

Palette EnginePalette(const PaletteColors& colors) {
    Palette palette{};
    for (std::size_t k = 0; k < colors.size(); ++k)
        palette[k] = {colors[k][2], colors[k][1], colors[k][0]};  // blue, green, red
    return palette;
}

std::string PresetText(int preset) {
    return PresetCharset(preset);
}

ConversionSettings DesktopSettings() {
    ConversionSettings settings;
    settings.colorEnabled = kDefaultColorChoice;
    settings.charsetGbk = PresetText(kDesktopPreset);
    settings.colorMatch = ColorMatch::Classic;
    settings.areaColour = 0;
    settings.scaleLimit = kDesktopScaleLimit;
    return settings;
}

std::string CheckSettings(const ConversionSettings& settings, const char* prefix) {
    const std::string p = prefix;
    if (settings.ratesGiven && settings.artSize.Given()) {
        return p + "x-rate/" + p + "y-rate cannot be combined with " + p + "width, " + p +
               "height or " + p + "size";
    }
    std::string colors = ColorChoiceReason(CheckColorChoice(settings.colorEnabled), p + "colors");
    if (!colors.empty()) return colors;
    return CheckBoardSettings(settings, prefix);
}

PictureLimits PictureLimitsFor(const ConversionSettings& settings) {
    PictureLimits limits;
    limits.maxPixels = settings.maxPixels;
    limits.background = settings.background;
    limits.frame = settings.frame;
    if (settings.dx == 0 && settings.dy == 0) {
        limits.art = {settings.artSize.columns * kHalfCellWidth,
                      settings.artSize.rows * kCellHeight};
    }
    return limits;
}

std::string PrepareConversion(CConverter& converter, const ConversionSettings& settings,
                              const char* prefix) {
    std::string refusal = CheckSettings(settings, prefix);
    if (!refusal.empty()) return refusal;
    try {
        // The match first: a converter's first palette then has its tables built once.
        converter.SetColorMatch(settings.colorMatch);
        converter.SetPalette(EnginePalette(PaletteOf(settings)));
    } catch (const std::bad_alloc&) {
        return "not enough memory for the colour tables of the palette";
    }
    if (converter.m_font == nullptr) converter.Initialize(BuiltInFontBlock());
    converter.ParseCharset(settings.charsetGbk.c_str());
    converter.SetDither(settings.dither);
    converter.SetAreaStrength(settings.areaColour);
    converter.SetScaleLimit(settings.scaleLimit.width, settings.scaleLimit.height);
    converter.SetLineCode(LineCodeFor(settings));
    return {};
}

ScaleRates RatesFor(const CConverter& converter, const ConversionSettings& settings) {
    if (!settings.artSize.Given()) return {settings.xRate, settings.yRate};
    // The rates apply to the picture with its offsets (size + offset), as the scaling does.
    const auto offsetSize = [](int size, int offset) {
        return static_cast<int>(std::clamp<long long>(0LL + size + offset, 0, INT_MAX));
    };
    return RatesForArtSize(offsetSize(converter.m_srcWidth, settings.dx),
                           offsetSize(converter.m_srcHeight, settings.dy), settings.artSize);
}

bool ScaleLoaded(CConverter& converter, const ConversionSettings& settings) {
    const ScaleRates rates = RatesFor(converter, settings);
    converter.SetSettings(rates.x, rates.y, settings.dx, settings.dy, settings.colorEnabled.data());
    return converter.Scale();
}

bool ConvertLoaded(CConverter& converter, const ConversionSettings& settings) {
    return ScaleLoaded(converter, settings) && converter.ConvertBands();
}

}  // namespace glyphoria

// The settings of one conversion, declared once: the library's glyphoria_set, glyphoria-cli's
// parser, its --help, its man page and its shell completions all read the option table below, so
// a name, a range or a message cannot differ between them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/converter.h"
#include "library/art_size.h"
#include "library/terminal_art.h"
#include "picture/picture_limits.h"

namespace glyphoria {

// Every field with its default; an option of the table sets each. The defaults are for people
// at a terminal: every colour, the larger block set and the perceptual match.
struct ConversionSettings {
    ArtSizeRequest artSize;  // width, height, size: columns kept as given (odd ones round down)
    double xRate = 1.0;      // x-rate, y-rate: pixels of art per picture pixel, 0..100
    double yRate = 1.0;
    bool ratesGiven = false;  // a rate was set: it may not be combined with a size
    int dx = 0;               // dx, dy: offsets in picture pixels
    int dy = 0;
    std::array<int, 16> colorEnabled = kEveryColor;  // colors
    std::string charsetGbk;  // preset, charset, charset-file: empty means kDefaultPreset
    ColorMatch colorMatch = ColorMatch::Perceptual;  // match
    DitherSetting dither;                            // dither: none, or diffuse[:STRENGTH]
    bool cjkWidth = false;  // cjk-width: ambiguous-width characters take two terminal columns
    BrightForm brightForm = BrightForm::Colors;  // bright: how terminal text shows 8..15
    PictureLimits pictureLimits;  // max-pixels; bg: the colour under transparent parts

    static constexpr std::array<int, 16> kEveryColor{1, 1, 1, 1, 1, 1, 1, 1,
                                                     1, 1, 1, 1, 1, 1, 1, 1};
    static constexpr int kDefaultPreset = 3;
};

// Where an option stands in --help and the man page.
enum class OptionSection { Output, Size, Conversion, Other };

// One option: the conversion options below and the command line's own share this form.
struct ConversionOption {
    const char* name;       // the long name without its dashes
    char shortName;         // 0: none
    const char* valueName;  // nullptr: a switch, set by its name alone; "FILE"/"DIR" complete paths
    const char* choices;    // the values a shell completes, space-separated; nullptr: none
    OptionSection section;
    const char* help;  // what it does, lines separated by '\n'
};

// The table, in --help order.
std::span<const ConversionOption> ConversionOptions();
// The entry named `name` (without dashes), or nullptr.
const ConversionOption* FindConversionOption(std::string_view name);

// The palette's colour names, by index 0..15 ("black" .. "bright-white").
const std::array<const char*, 16>& ColorNames();

// A preset's English and Chinese names.
struct PresetName {
    const char* english;
    const char* chinese;
};
const std::array<PresetName, 4>& PresetNames();

// Sets one option from its text value (a switch takes "", "1", "true", "0" or "false"). Returns
// the reason it was refused, with the name written as `prefix` + name ("--" on the command line),
// and changes nothing then.
std::string ApplyConversionOption(std::string_view name, const std::string& value,
                                  ConversionSettings& settings, const char* prefix);

// The reason settings cannot be converted together, or "".
std::string CheckConversionSettings(const ConversionSettings& settings, const char* prefix);

// The English reason a colour choice cannot be converted (after the program's own message), or
// "" when it can.
std::string ColorChoiceReason(ColorChoice choice, const char* prefix);

// The character set the settings name, as GBK bytes (kDefaultPreset unless one was given).
std::string CharsetOf(const ConversionSettings& settings);

// The limits a picture is decoded within for these settings. When the art's size is given in
// characters, a large picture is shrunk only as far as the art's pixels need rather than inside
// 800 x 600; not when offsets are given, which count pixels of the picture fitted as before.
PictureLimits PictureLimitsFor(const ConversionSettings& settings);

// Gives a converter the font, character set, colour match and art limits of the settings.
void PrepareConverter(CConverter& converter, const ConversionSettings& settings);

// The rates that give the settings' art size for the converter's loaded picture (offsets
// included), or the settings' own rates when no size is given.
ScaleRates RatesFor(const CConverter& converter, const ConversionSettings& settings);

// Scales and converts the loaded picture with the settings; false when memory ran out.
bool ConvertLoaded(CConverter& converter, const ConversionSettings& settings);

}  // namespace glyphoria

// The settings of one conversion, declared once: the library's glyphoria_set, glyphoria-cli's
// parser and its --help all read the option table below, so a name, a range or a message cannot
// differ between them.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/converter.h"
#include "library/art_size.h"
#include "picture/picture_limits.h"

// Every field with its default; an option of the table sets each.
struct ConversionSettings {
    ArtSizeRequest artSize;  // width, height, size: columns kept as given (odd ones round down)
    double xRate = 1.0;      // x-rate, y-rate: pixels of art per picture pixel, 0..100
    double yRate = 1.0;
    bool ratesGiven = false;  // a rate was set: it may not be combined with a size
    int dx = 0;               // dx, dy: offsets in picture pixels
    int dy = 0;
    std::array<int, 16> colorEnabled = kDefaultColorChoice;  // colors: black and white
    std::string charsetGbk;  // preset, charset, charset-file: empty means preset 2
    ColorMatch colorMatch = ColorMatch::Classic;  // match
    DitherSetting dither;                         // dither: none, or diffuse[:STRENGTH]
    bool cjkWidth = false;        // cjk-width: ambiguous-width characters take two terminal columns
    PictureLimits pictureLimits;  // max-pixels: the pixels a picture may declare
};

enum class OptionSection { Size, Conversion };

struct ConversionOption {
    const char* name;  // the long name without its dashes
    char shortName;    // 0: none
    bool takesValue;   // false: a switch, set by its name alone
    OptionSection section;
    const char* usage;  // the option's lines in --help, from the name on
};

// The table, in --help order.
const std::array<ConversionOption, 15>& ConversionOptions();
// The entry named `name` (without dashes), or nullptr.
const ConversionOption* FindConversionOption(std::string_view name);

// Sets one option from its text value (a switch takes "", "1", "true", "0" or "false"). Returns
// the reason it was refused, with the name written as `prefix` + name ("--" on the command line),
// and changes nothing then.
std::string ApplyConversionOption(std::string_view name, const std::string& value,
                                  ConversionSettings& settings, const char* prefix);

// The reason settings cannot be converted together, or "".
std::string CheckConversionSettings(const ConversionSettings& settings, const char* prefix);

// The character set the settings name, as GBK bytes (preset 2 unless one was given).
std::string CharsetOf(const ConversionSettings& settings);

// Gives a converter the font, character set, colour match and art limits of the settings.
void PrepareConverter(CConverter& converter, const ConversionSettings& settings);

// The rates that give the settings' art size for the converter's loaded picture (offsets
// included), or the settings' own rates when no size is given.
ScaleRates RatesFor(const CConverter& converter, const ConversionSettings& settings);

// Whether the loaded picture is within the settings' pixel limit (a picture the engine's own
// reader took without the decoders' checks, which apply the limit to every other).
bool WithinPixelLimit(const CConverter& converter, const ConversionSettings& settings);

// Scales and converts the loaded picture with the settings; false when memory ran out.
bool ConvertLoaded(CConverter& converter, const ConversionSettings& settings);

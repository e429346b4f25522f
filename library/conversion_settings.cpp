#include "library/conversion_settings.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "common/gbk_codec.h"
#include "library/charset_file.h"
#include "library/visible_text.h"
#include "res/font_block.h"
#include "res/ui/ui_texts.h"

namespace glyphoria {

namespace {

constexpr ConversionOption kOptions[] = {
    {"width", 'w', "COLS", nullptr, OptionSection::Size,
     "art exactly COLS columns wide, 2..1000 (odd COLS gives COLS-1)"},
    {"height", 'H', "ROWS", nullptr, OptionSection::Size, "art exactly ROWS lines high, 1..1000"},
    {"size", 's', "COLSxROWS", nullptr, OptionSection::Size, "the largest art that fits both"},
    {"x-rate", 0, "R", nullptr, OptionSection::Size,
     "horizontal scale rate 0..100 instead of a size, default 1\n"
     "(pixels of art per picture pixel)"},
    {"y-rate", 0, "R", nullptr, OptionSection::Size, "vertical scale rate 0..100, default 1"},
    {"dx", 0, "N", nullptr, OptionSection::Size, "horizontal offset in picture pixels, default 0"},
    {"dy", 0, "N", nullptr, OptionSection::Size, "vertical offset in picture pixels, default 0"},
    {"colors", 0, "LIST", "all 0-7 0-7,15 0,15", OptionSection::Conversion,
     "palette entries to use, default all: numbers, ranges or names,\n"
     "separated by commas (0-7,15 or black,bright-white; see Colours below)"},
    {"preset", 0, "N", "0 1 2 3 single-byte triangles blocks more-blocks",
     OptionSection::Conversion,
     "character set preset 0..3 or its name, default 3 (more-blocks;\n"
     "see Presets below or --list-presets)"},
    {"charset", 0, "TEXT", nullptr, OptionSection::Conversion, "character set given as UTF-8 text"},
    {"charset-file", 0, "FILE", nullptr, OptionSection::Conversion,
     "character set given as raw GBK bytes (at most 1 MiB)"},
    {"match", 0, "MODE", "perceptual classic", OptionSection::Conversion,
     "colour match: perceptual (default) or classic (the desktop program's)"},
    {"dither", 0, "MODE", "none diffuse diffuse:0.5", OptionSection::Conversion,
     "none (default), or diffuse[:STRENGTH]: each cell's colour error\n"
     "carried into the cells after it, 0 < STRENGTH <= 1, default 0.08"},
    {"bg", 0, "COLOR", "white black", OptionSection::Conversion,
     "colour under transparent parts of a picture:\n"
     "#RRGGBB, white (default) or black"},
    {"bright", 0, "FORM", "colors bold", OptionSection::Conversion,
     "bright colours in terminal text (--print, --encoding utf8):\n"
     "colors (default: codes 90..97) or bold (bold with 30..37,\n"
     "for terminals that draw bold as bright); the GBK text keeps bold"},
    {"cjk-width", 0, nullptr, nullptr, OptionSection::Conversion,
     "the terminal draws block and triangle characters two columns wide"},
    {"max-pixels", 0, "N", nullptr, OptionSection::Conversion,
     "refuse pictures that declare more than N pixels, default 134217728"},
};

constexpr std::array<const char*, 16> kColorNames = {
    "black",        "red",           "green",       "yellow",         "blue",
    "magenta",      "cyan",          "white",       "bright-black",   "bright-red",
    "bright-green", "bright-yellow", "bright-blue", "bright-magenta", "bright-cyan",
    "bright-white",
};

constexpr std::array<PresetName, 4> kPresetNames = {{
    {"single-byte", texts::kPresetSingle},
    {"triangles", texts::kPresetTriangles},
    {"blocks", texts::kPresetBlocks},
    {"more-blocks", texts::kPresetMoreBlocks},
}};

// The largest --max-pixels: beyond it the decoders' memory budget refuses first anyway.
constexpr long long kLargestPixelLimit = 1LL << 40;

constexpr long kMaxCharsetFileBytes = 1L << 20;

// Decimal digits with an optional minus sign and, for `fraction`, one decimal point: no hex,
// no exponent, no spaces, nothing that strtod would read besides.
bool IsPlainNumber(std::string_view text, bool fraction) {
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    bool digits = false, point = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && fraction && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digits;
}

bool ReadNumber(const std::string& text, double& value) {
    if (!IsPlainNumber(text, true)) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    return *end == '\0' && errno == 0 && std::isfinite(value);
}

template <class Integer>
bool ReadInteger(const std::string& text, long long low, long long high, Integer& value) {
    if (!IsPlainNumber(text, false)) return false;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || v < low || v > high) return false;
    value = static_cast<Integer>(v);
    return true;
}

// A palette entry by number or name; -1 when it is neither.
int ColorIndex(const std::string& item) {
    int index = -1;
    if (ReadInteger(item, 0, 15, index)) return index;
    const auto* named = std::find(kColorNames.begin(), kColorNames.end(), item);
    return named == kColorNames.end() ? -1 : static_cast<int>(named - kColorNames.begin());
}

// One item of a colour list: "all", an entry, or a range "FIRST-LAST" of entries.
bool ReadColorItem(const std::string& item, std::array<int, 16>& enabled) {
    if (item == "all") {
        enabled.fill(1);
        return true;
    }
    int first = ColorIndex(item), last = first;
    const auto dash = item.find('-', 1);
    if (first < 0 && dash != std::string::npos && item.find('-', dash + 1) == std::string::npos) {
        first = ColorIndex(item.substr(0, dash));
        last = ColorIndex(item.substr(dash + 1));
    }
    if (first < 0 || last < first) return false;
    for (int index = first; index <= last; ++index) enabled[static_cast<std::size_t>(index)] = 1;
    return true;
}

// "none", "diffuse" or "diffuse:STRENGTH" with 0 < STRENGTH <= 1.
bool ReadDither(const std::string& text, DitherSetting& dither) {
    const std::string diffuse = "diffuse";
    if (text == "none") {
        dither = DitherSetting{};
        return true;
    }
    if (text.compare(0, diffuse.size(), diffuse) != 0) return false;
    DitherSetting read;
    read.diffuse = true;
    if (text.size() > diffuse.size()) {
        if (text[diffuse.size()] != ':') return false;
        const std::string strength = text.substr(diffuse.size() + 1);
        // Digits and a point only: no signs, spaces, exponents or hexadecimal.
        if (strength.find_first_not_of("0123456789.") != std::string::npos) return false;
        if (!ReadNumber(strength, read.strength)) return false;
        if (!(read.strength > 0.0 && read.strength <= 1.0)) return false;
    }
    dither = read;
    return true;
}

bool ReadColors(const std::string& list, std::array<int, 16>& enabled) {
    std::array<int, 16> read{};
    std::stringstream items(list);
    std::string item;
    bool any = false;
    while (std::getline(items, item, ',')) {
        if (!ReadColorItem(item, read)) return false;
        any = true;
    }
    if (!any || list.back() == ',') return false;
    enabled = read;
    return true;
}

// "#RRGGBB" or "RRGGBB", "white" or "black".
bool ReadBackground(const std::string& text, std::array<std::uint8_t, 3>& rgb) {
    if (text == "white" || text == "black") {
        rgb.fill(text == "white" ? 255 : 0);
        return true;
    }
    const std::string hex = text.starts_with('#') ? text.substr(1) : text;
    if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        return false;
    }
    for (std::size_t channel = 0; channel < 3; ++channel) {
        rgb[channel] =
            static_cast<std::uint8_t>(std::stoi(hex.substr(channel * 2, 2), nullptr, 16));
    }
    return true;
}

// A preset by number or English name; -1 when it is neither.
int PresetIndex(const std::string& text) {
    int preset = -1;
    if (ReadInteger(text, 0, 3, preset)) return preset;
    for (std::size_t i = 0; i < kPresetNames.size(); ++i) {
        if (text == kPresetNames[i].english) return static_cast<int>(i);
    }
    return -1;
}

bool ReadSwitch(const std::string& text, bool& value) {
    if (text.empty() || text == "1" || text == "true") return value = true, true;
    if (text == "0" || text == "false") return value = false, true;
    return false;
}

bool ReadColumns(const std::string& text, int& columns) {
    return ReadInteger(text, 2, kMaxArtColumns, columns);
}

bool ReadRows(const std::string& text, int& rows) {
    return ReadInteger(text, 1, kMaxArtRows, rows);
}

std::string Quoted(const std::string& value) {
    std::string quoted(1, '\'');
    quoted += VisibleText(value);
    quoted += '\'';
    return quoted;
}

// width, height, size; the reason when refused.
std::string ApplySize(const std::string& name, const std::string& value, ArtSizeRequest& size,
                      const std::string& shown) {
    ArtSizeRequest read = size;
    if (name == "width" && !ReadColumns(value, read.columns)) {
        return shown + " needs a column count 2..1000, not " + Quoted(value);
    }
    if (name == "height" && !ReadRows(value, read.rows)) {
        return shown + " needs a row count 1..1000, not " + Quoted(value);
    }
    if (name == "size") {
        const auto x = value.find('x');
        if (x == std::string::npos || !ReadColumns(value.substr(0, x), read.columns) ||
            !ReadRows(value.substr(x + 1), read.rows)) {
            return shown + " needs COLSxROWS with 2..1000 columns and 1..1000 rows, not " +
                   Quoted(value);
        }
    }
    size = read;
    return {};
}

std::string ApplyRate(const std::string& name, const std::string& value,
                      ConversionSettings& settings, const std::string& shown) {
    double rate = 0;
    if (!ReadNumber(value, rate)) return shown + " needs a number, not " + Quoted(value);
    if (rate < kMinScaleRate || rate > kMaxScaleRate) return shown + " must lie between 0 and 100";
    (name == "x-rate" ? settings.xRate : settings.yRate) = rate;
    settings.ratesGiven = true;
    return {};
}

std::string ApplyCharset(const std::string& name, const std::string& value,
                         ConversionSettings& settings, const std::string& shown) {
    if (name == "preset") {
        const int preset = PresetIndex(value);
        if (preset < 0) {
            return shown + " needs 0, 1, 2 or 3 or a preset's name (see --list-presets), not " +
                   Quoted(value);
        }
        settings.charsetGbk = CConverter().GetPresetText(preset);
    } else if (name == "charset") {
        auto gbk = Utf8ToGbk(value);
        if (!gbk) return shown + " text has characters that GBK cannot hold";
        settings.charsetGbk = *gbk;
    } else {
        std::string bytes, error;
        if (!ReadCharsetFile(value, kMaxCharsetFileBytes, bytes, error)) return error;
        settings.charsetGbk = bytes;
    }
    return {};
}

}  // namespace

std::span<const ConversionOption> ConversionOptions() {
    return kOptions;
}

const std::array<const char*, 16>& ColorNames() {
    return kColorNames;
}

const std::array<PresetName, 4>& PresetNames() {
    return kPresetNames;
}

const ConversionOption* FindConversionOption(std::string_view name) {
    for (const ConversionOption& option : kOptions) {
        if (name == option.name) return &option;
    }
    return nullptr;
}

std::string ApplyConversionOption(std::string_view optionName, const std::string& value,
                                  ConversionSettings& settings, const char* prefix) {
    const ConversionOption* option = FindConversionOption(optionName);
    const std::string name(optionName);
    const std::string shown = prefix + name;
    if (option == nullptr) return "unknown option " + VisibleText(shown);
    if (name == "width" || name == "height" || name == "size") {
        return ApplySize(name, value, settings.artSize, shown);
    }
    if (name == "x-rate" || name == "y-rate") return ApplyRate(name, value, settings, shown);
    if (name == "dx" || name == "dy") {
        int offset = 0;
        if (!ReadInteger(value, INT_MIN, INT_MAX, offset)) {
            return shown + " needs a whole number, not " + Quoted(value);
        }
        (name == "dx" ? settings.dx : settings.dy) = offset;
    } else if (name == "colors") {
        if (!ReadColors(value, settings.colorEnabled)) {
            return shown + " needs palette entries 0..15, ranges such as 0-7 or colour names " +
                   "separated by commas, or all, not " + Quoted(value);
        }
    } else if (name == "preset" || name == "charset" || name == "charset-file") {
        return ApplyCharset(name, value, settings, shown);
    } else if (name == "match") {
        if (value != "classic" && value != "perceptual") {
            return shown + " needs classic or perceptual, not " + Quoted(value);
        }
        settings.colorMatch = value == "perceptual" ? ColorMatch::Perceptual : ColorMatch::Classic;
    } else if (name == "dither") {
        if (!ReadDither(value, settings.dither)) {
            return shown + " needs none or diffuse[:STRENGTH] with 0 < STRENGTH <= 1, not " +
                   Quoted(value);
        }
    } else if (name == "max-pixels") {
        if (!ReadInteger(value, 1, kLargestPixelLimit, settings.pictureLimits.maxPixels)) {
            return shown + " needs a pixel count 1.." + std::to_string(kLargestPixelLimit) +
                   ", not " + Quoted(value);
        }
    } else if (name == "bg") {
        if (!ReadBackground(value, settings.pictureLimits.background)) {
            return shown + " needs #RRGGBB, white or black, not " + Quoted(value);
        }
    } else if (name == "bright") {
        if (value != "colors" && value != "bold") {
            return shown + " needs colors or bold, not " + Quoted(value);
        }
        settings.brightForm = value == "bold" ? BrightForm::Bold : BrightForm::Colors;
    } else if (name == "cjk-width") {
        if (!ReadSwitch(value, settings.cjkWidth)) {
            return shown + " needs true or false, not " + Quoted(value);
        }
    }
    return {};
}

std::string CheckConversionSettings(const ConversionSettings& settings, const char* prefix) {
    if (settings.ratesGiven && settings.artSize.Given()) {
        const std::string p = prefix;
        return p + "x-rate/" + p + "y-rate cannot be combined with " + p + "width, " + p +
               "height or " + p + "size";
    }
    return {};
}

std::string ColorChoiceReason(ColorChoice choice, const char* prefix) {
    const std::string shown = std::string(prefix) + "colors";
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

std::string CharsetOf(const ConversionSettings& settings) {
    return settings.charsetGbk.empty()
               ? CConverter().GetPresetText(ConversionSettings::kDefaultPreset)
               : settings.charsetGbk;
}

PictureLimits PictureLimitsFor(const ConversionSettings& settings) {
    PictureLimits limits = settings.pictureLimits;
    if (settings.dx == 0 && settings.dy == 0) {
        limits.art = {settings.artSize.columns * kHalfCellWidth,
                      settings.artSize.rows * kCellHeight};
    }
    return limits;
}

void PrepareConverter(CConverter& converter, const ConversionSettings& settings) {
    if (converter.m_font == nullptr) converter.Initialize(BuiltInFontBlock());
    converter.ParseCharset(CharsetOf(settings).c_str());
    converter.SetColorMatch(settings.colorMatch);
    converter.SetDither(settings.dither);
    converter.SetScaleLimit(kMaxArtColumns * kHalfCellWidth, kMaxArtRows * kCellHeight);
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

bool ConvertLoaded(CConverter& converter, const ConversionSettings& settings) {
    const ScaleRates rates = RatesFor(converter, settings);
    converter.SetSettings(rates.x, rates.y, settings.dx, settings.dy, settings.colorEnabled.data());
    return converter.Scale() && converter.ConvertBands();
}

}  // namespace glyphoria

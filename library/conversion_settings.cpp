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

namespace {

constexpr std::array<ConversionOption, 15> kOptions = {{
    {"width", 'w', true, OptionSection::Size,
     "  -w, --width COLS        art exactly COLS columns wide, 2..1000 (odd COLS gives COLS-1)\n"},
    {"height", 'H', true, OptionSection::Size,
     "  -H, --height ROWS       art exactly ROWS lines high, 1..1000\n"},
    {"size", 's', true, OptionSection::Size,
     "  -s, --size COLSxROWS    the largest art that fits both\n"},
    {"x-rate", 0, true, OptionSection::Size,
     "      --x-rate R, --y-rate R  scale rates 0..100 instead (pixels per picture pixel), "
     "default 1\n"},
    {"y-rate", 0, true, OptionSection::Size, ""},  // on the line of --x-rate
    {"dx", 0, true, OptionSection::Size,
     "      --dx N, --dy N      offsets in picture pixels, default 0\n"},
    {"dy", 0, true, OptionSection::Size, ""},  // on the line of --dx
    {"colors", 0, true, OptionSection::Conversion,
     "      --colors LIST       enabled palette entries 0..15, comma-separated, default 0,15\n"
     "                          (0..7 normal colours, also backgrounds; 8..15 bright "
     "foregrounds)\n"},
    {"preset", 0, true, OptionSection::Conversion,
     "      --preset N          character set preset 0..3 (单字节, 三角形, 色块, 更多色块), "
     "default 2\n"},
    {"charset", 0, true, OptionSection::Conversion,
     "      --charset TEXT      character set given as UTF-8 text\n"},
    {"charset-file", 0, true, OptionSection::Conversion,
     "      --charset-file FILE character set given as raw GBK bytes (at most 1 MiB)\n"},
    {"match", 0, true, OptionSection::Conversion,
     "      --match MODE        colour match: classic (default) or perceptual\n"},
    {"dither", 0, true, OptionSection::Conversion,
     "      --dither MODE       none (default), or diffuse[:STRENGTH]: each cell's colour error\n"
     "                          carried into the cells after it, 0 < STRENGTH <= 1, default 0.3\n"},
    {"cjk-width", 0, false, OptionSection::Conversion,
     "      --cjk-width         the terminal draws block and triangle characters two columns "
     "wide\n"},
    {"max-pixels", 0, true, OptionSection::Conversion,
     "      --max-pixels N      refuse pictures that declare more than N pixels, default "
     "134217728\n"},
}};

// The largest --max-pixels: beyond it the decoders' memory budget refuses first anyway.
constexpr long long kLargestPixelLimit = 1LL << 40;

constexpr long kMaxCharsetFileBytes = 1L << 20;

bool ReadNumber(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    return *end == '\0' && errno == 0 && std::isfinite(value);
}

template <class Integer>
bool ReadInteger(const std::string& text, long long low, long long high, Integer& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || v < low || v > high) return false;
    value = static_cast<Integer>(v);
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
        int index = 0;
        if (!ReadInteger(item, 0, 15, index)) return false;
        read[static_cast<std::size_t>(index)] = 1;
        any = true;
    }
    if (!any || list.back() == ',') return false;
    enabled = read;
    return true;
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
        int preset = 0;
        if (!ReadInteger(value, 0, 3, preset)) return shown + " needs 0, 1, 2 or 3";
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

const std::array<ConversionOption, 15>& ConversionOptions() {
    return kOptions;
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
            return shown + " needs palette entries 0..15 separated by commas, not " + Quoted(value);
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

std::string CharsetOf(const ConversionSettings& settings) {
    return settings.charsetGbk.empty() ? CConverter().GetPresetText(2) : settings.charsetGbk;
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

bool WithinPixelLimit(const CConverter& converter, const ConversionSettings& settings) {
    return std::int64_t{converter.m_srcWidth} * converter.m_srcHeight <=
           settings.pictureLimits.maxPixels;
}

bool ConvertLoaded(CConverter& converter, const ConversionSettings& settings) {
    const ScaleRates rates = RatesFor(converter, settings);
    converter.SetSettings(rates.x, rates.y, settings.dx, settings.dy, settings.colorEnabled.data());
    return converter.Scale() && converter.ConvertBands();
}

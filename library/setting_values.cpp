#include "library/setting_values.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string_view>
#include <vector>

#include "engine/raster.h"
#include "glyphoria/glyphoria.hpp"  // VisibleText

namespace glyphoria {

namespace {

constexpr std::array<const char*, 16> kColorNames = {
    "black",        "red",           "green",       "yellow",         "blue",
    "magenta",      "cyan",          "white",       "bright-black",   "bright-red",
    "bright-green", "bright-yellow", "bright-blue", "bright-magenta", "bright-cyan",
    "bright-white",
};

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

bool ReadLongLong(const std::string& text, long long low, long long high, long long& value) {
    if (!IsPlainNumber(text, false)) return false;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || v < low || v > high) return false;
    value = v;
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

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// "#rrggbb", either case.
bool ReadHexColor(std::string_view item, std::array<std::uint8_t, 3>& rgb) {
    if (item.size() != 7 || item[0] != '#') return false;
    if (!std::all_of(item.begin() + 1, item.end(), IsHex)) return false;
    for (std::size_t channel = 0; channel < 3; ++channel) {
        const std::string digits(item.substr(1 + channel * 2, 2));
        rgb[channel] = static_cast<std::uint8_t>(std::stoi(digits, nullptr, 16));
    }
    return true;
}

std::string ReadColorList(std::string_view list, PaletteColors& colors) {
    std::vector<std::string_view> items;
    for (std::size_t start = 0;;) {
        const std::size_t comma = list.find(',', start);
        items.push_back(Trimmed(list.substr(start, comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (items.size() != colors.size()) {
        return "needs 16 colours #rrggbb separated by commas, not " + std::to_string(items.size());
    }
    PaletteColors read{};
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (!ReadHexColor(items[k], read[k])) {
            return "colour " + std::to_string(k) + " is " + Quoted(std::string(items[k])) +
                   ", not #rrggbb";
        }
    }
    colors = read;
    return {};
}

}  // namespace

const std::array<const char*, 16>& ColorNames() {
    return kColorNames;
}

bool ReadNumber(const std::string& text, double& value) {
    if (!IsPlainNumber(text, true)) return false;
    char* end = nullptr;
    errno = 0;
    const double read = std::strtod(text.c_str(), &end);
    if (*end != '\0' || errno != 0 || !std::isfinite(read)) return false;
    value = read;
    return true;
}

bool ReadInteger(const std::string& text, long long low, long long high, int& value) {
    long long read = 0;
    if (!ReadLongLong(text, low, high, read)) return false;
    value = static_cast<int>(read);
    return true;
}

bool ReadInteger(const std::string& text, long long low, long long high, std::int64_t& value) {
    long long read = 0;
    if (!ReadLongLong(text, low, high, read)) return false;
    value = read;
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

bool ReadBackground(const std::string& text, std::array<std::uint8_t, 3>& rgb) {
    // White and black are the page's, as they always were; the palette's "white" is a grey.
    if (text == "white" || text == "black") {
        rgb.fill(text == "white" ? 255 : 0);
        return true;
    }
    const auto* named = std::find(kColorNames.begin(), kColorNames.end(), text);
    if (named != kColorNames.end()) {
        const PaletteEntry& entry =
            g_palette[static_cast<std::size_t>(named - kColorNames.begin())];
        rgb = {entry[2], entry[1], entry[0]};  // the palette is stored blue, green, red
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

std::string ReadPalette(const std::string& text, PaletteColors& colors) {
    const std::string_view trimmed = Trimmed(text);
    if (trimmed.starts_with('#') || trimmed.find(',') != std::string_view::npos) {
        return ReadColorList(text, colors);
    }
    const NamedPalette* named = FindNamedPalette(text);
    if (named == nullptr) {
        return "needs a palette's name (" + NamesOf(NamedPalettes()) +
               ") or 16 colours #rrggbb separated by commas, not " + Quoted(text);
    }
    colors = named->colors;
    return {};
}

bool ReadSwitch(const std::string& text, bool& value) {
    if (text.empty() || text == "1" || text == "true") return value = true, true;
    if (text == "0" || text == "false") return value = false, true;
    return false;
}

bool ReadPair(const std::string& text, char separator, long long low, long long highFirst,
              long long highSecond, int& first, int& second) {
    const auto at = text.find(separator);
    if (at == std::string::npos) return false;
    int a = 0, b = 0;
    if (!ReadInteger(text.substr(0, at), low, highFirst, a) ||
        !ReadInteger(text.substr(at + 1), low, highSecond, b)) {
        return false;
    }
    first = a;
    second = b;
    return true;
}

std::string Quoted(const std::string& value) {
    // Appended piece by piece: GCC 12 warns wrongly of an overlap for "'" + text + "'".
    std::string quoted(1, '\'');
    quoted += VisibleText(value);
    quoted += '\'';
    return quoted;
}

}  // namespace glyphoria

// Reading the text of one option's value: numbers without anything strtod would read besides,
// palette entries by number or name, the dither mode, colours. Each answers false and leaves
// its output as it was when the text is not of its form.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "glyphoria/glyphoria.hpp"  // DitherSetting, ColorNames, PaletteColors

namespace glyphoria {

// A decimal number: optional minus sign, digits, at most one point; no exponent, no spaces.
bool ReadNumber(const std::string& text, double& value);
// A whole decimal number within low..high.
bool ReadInteger(const std::string& text, long long low, long long high, int& value);
bool ReadInteger(const std::string& text, long long low, long long high, std::int64_t& value);

// The names of a table's entries (boards, palettes), separated by ", ", as refusals list them.
template <class Entries>
std::string NamesOf(const Entries& entries) {
    std::string names;
    for (const auto& entry : entries) {
        if (!names.empty()) names += ", ";
        names += entry.name;
    }
    return names;
}

// "0,1,15", "0-7,15", "black,bright-white", "all": the palette entries a list enables.
bool ReadColors(const std::string& list, std::array<int, 16>& enabled);
// "none", "diffuse" or "diffuse:STRENGTH" with 0 < STRENGTH <= 1.
bool ReadDither(const std::string& text, DitherSetting& dither);
// "#RRGGBB" or "RRGGBB", "white" or "black" (the page's white and black), or a palette name as in
// a colour list ("red", "bright-blue", ...) for that entry's colour. Red, green, blue.
bool ReadBackground(const std::string& text, std::array<std::uint8_t, 3>& rgb);
// A palette's name (NamedPalettes) or exactly 16 colours "#rrggbb" (hex digits in either case)
// separated by commas, with or without spaces around each. "" when read; otherwise what is wrong
// with it, as a message's end: "needs 16 colours ..., not 15", "colour 3 is '#12345', not
// #rrggbb", or for an unknown name the names there are.
std::string ReadPalette(const std::string& text, PaletteColors& colors);
// "", "1", "true", "0" or "false".
bool ReadSwitch(const std::string& text, bool& value);
// "WxH" with each part a whole number within its bounds.
bool ReadPair(const std::string& text, char separator, long long low, long long highFirst,
              long long highSecond, int& first, int& second);

// A value echoed in a message: quoted, with its control bytes made visible.
std::string Quoted(const std::string& value);

}  // namespace glyphoria

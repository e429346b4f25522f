// Reading and writing the numbers of the form's edit boxes. Plain C++, no Qt, so that a fuzzer
// can call it.
//
// Reading follows the C library's conversions in the "C" locale: at most the first 31 bytes of
// the text count; blanks and tabs may surround the number and nothing else may follow it; a
// result of zero is accepted only when the first non-blank character is the digit 0 (so "-0" and
// an empty text are refused).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace glyphoria {

// A real number as strtod reads it (sign, decimal point, exponent, also hex and inf/nan forms).
std::optional<double> ParseRealNumber(std::string_view text);

// A base-10 integer as strtol reads it; a value beyond the 32-bit range becomes the nearest
// 32-bit value.
std::optional<int> ParseInteger(std::string_view text);

// The value with 15 (or `digits`) significant digits in the shortest form, as "%.15g" writes it.
std::string FormatRealNumber(double value, int digits = 15);

}  // namespace glyphoria

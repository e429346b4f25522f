#include "ui/platform/number_parsing.h"

#include <locale.h>

#include <charconv>
#include <climits>
#include <cstdlib>

namespace glyphoria {

namespace {

constexpr std::size_t kMaxReadLength = 31;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The text as the exchange reads it: its first 31 bytes, zero-terminated.
std::string ReadableText(std::string_view text) {
    return std::string(text.substr(0, kMaxReadLength));
}

const char* SkipBlanks(const char* p) {
    while (IsBlank(*p)) ++p;
    return p;
}

// Whether the conversion that stopped at `end` consumed a well-formed number: only blanks may
// follow, and a zero result must have been written with a leading digit 0.
bool IsAcceptedEnd(const char* start, const char* end, bool isZero) {
    if (end == start) return false;
    if (*SkipBlanks(end) != '\0') return false;
    return !isZero || *start == '0';
}

locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

}  // namespace

std::optional<double> ParseRealNumber(std::string_view text) {
    const std::string readable = ReadableText(text);
    const char* start = SkipBlanks(readable.c_str());
    char* end = nullptr;
    const double value = strtod_l(start, &end, CLocale());
    if (!IsAcceptedEnd(start, end, value == 0.0)) return std::nullopt;
    return value;
}

std::optional<int> ParseInteger(std::string_view text) {
    const std::string readable = ReadableText(text);
    const char* start = SkipBlanks(readable.c_str());
    char* end = nullptr;
    const long long value = strtoll(start, &end, 10);
    if (!IsAcceptedEnd(start, end, value == 0)) return std::nullopt;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

std::string FormatRealNumber(double value, int digits) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    return std::string(buffer, result.ptr);
}

}  // namespace glyphoria

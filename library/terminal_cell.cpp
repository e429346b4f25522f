#include "library/terminal_cell.h"

#include "common/utf8.h"

namespace glyphoria {

namespace {

constexpr char32_t kFullBlock = 0x2588;
constexpr char32_t kLeftSevenEighths = 0x2589;  // ... down to U+258F, the left one-eighth
constexpr char32_t kLeftOneEighth = 0x258F;
constexpr char32_t kRightHalf = 0x2590;
constexpr char32_t kRightOneEighth = 0x2595;

struct CodeRange {
    char32_t first;
    char32_t last;
};

// East Asian Wide and Fullwidth ranges of the Basic Multilingual Plane (all GBK can hold).
constexpr CodeRange kWideRanges[] = {
    {0x1100, 0x115F}, {0x2329, 0x232A}, {0x2E80, 0x303E}, {0x3041, 0x33FF}, {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF}, {0xA000, 0xA4CF}, {0xA960, 0xA97F}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF},
    {0xFE10, 0xFE19}, {0xFE30, 0xFE6F}, {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6},
};

// Shapes that tile horizontally: the full block, the shades, the upper and lower bars.
bool IsHorizontalFill(char32_t code) {
    return (code >= 0x2580 && code <= kFullBlock) || (code >= 0x2591 && code <= 0x2594);
}

// The left block covering `eighths` of one column (1..8); a space for none.
char32_t LeftBlock(int eighths) {
    if (eighths <= 0) return U' ';
    return kFullBlock + static_cast<char32_t>(8 - eighths);
}

// A left bar of `eighths` of a full-width cell spread over two columns.
std::string WideLeftBar(int eighths) {
    const int columnEighths = 2 * eighths;  // of one column
    if (columnEighths >= 8) return Utf8Of(kFullBlock) + Utf8Of(LeftBlock(columnEighths - 8));
    return Utf8Of(LeftBlock(columnEighths)) + " ";
}

}  // namespace

std::string Utf8Of(char32_t code) {
    std::string out;
    AppendUtf8(code, out);
    return out;
}

bool IsWideCodePoint(char32_t code) {
    for (const CodeRange& range : kWideRanges) {
        if (code >= range.first && code <= range.last) return true;
    }
    return false;
}

std::string TwoColumnRendering(char32_t code) {
    if (IsWideCodePoint(code)) return Utf8Of(code);
    if (IsHorizontalFill(code)) return Utf8Of(code) + Utf8Of(code);
    if (code >= kLeftSevenEighths && code <= kLeftOneEighth) {
        return WideLeftBar(8 - static_cast<int>(code - kFullBlock));
    }
    if (code == kRightHalf) return Utf8Of(U' ') + Utf8Of(kFullBlock);
    if (code == kRightOneEighth) return Utf8Of(U' ') + Utf8Of(code);
    return Utf8Of(code) + " ";
}

}  // namespace glyphoria

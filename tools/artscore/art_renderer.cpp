#include "tools/artscore/art_renderer.h"

#include <array>
#include <string>

#include "common/gbk_codec.h"
#include "engine/converter.h"

namespace {

constexpr int kCellWidth = kHalfCellWidth;
constexpr int kFontCellBytes = 28;

// One cell's ink, up to 14 x 14 pixels.
struct Shape {
    std::array<std::array<bool, 2 * kCellWidth>, kCellHeight> ink{};
    int width = kCellWidth;
};

Shape FontShape(const std::uint8_t* font, unsigned first, unsigned second, int width) {
    Shape shape;
    shape.width = width;
    const std::uint8_t* cell = font + (first * 256 + second) * kFontCellBytes;
    for (int r = 0; r < kCellHeight; ++r) {
        for (int k = 0; k < width; ++k)
            shape.ink[r][k] = (cell[2 * r + k / 8] & (0x80 >> (k % 8))) != 0;
    }
    return shape;
}

// A double-byte glyph in one column: columns 2k and 2k + 1 become column k.
Shape Squeezed(const Shape& wide) {
    Shape shape;
    for (int r = 0; r < kCellHeight; ++r) {
        for (int k = 0; k < kCellWidth; ++k)
            shape.ink[r][k] = wide.ink[r][2 * k] || wide.ink[r][2 * k + 1];
    }
    return shape;
}

// Whether the point (u, v) of the cell, both 0..1 from the top-left, is inked by a geometric
// character; `known` tells whether the character is one of them.
bool BlockElementInk(char32_t c, double u, double v, int row, int column) {
    if (c == 0x2580) return v < 0.5;                                       // upper half
    if (c >= 0x2581 && c <= 0x2588) return v >= 1.0 - (c - 0x2580) / 8.0;  // lower eighths
    if (c >= 0x2589 && c <= 0x258F) return u < (0x2590 - c) / 8.0;         // left eighths
    if (c == 0x2590) return u >= 0.5;                                      // right half
    if (c >= 0x2591 && c <= 0x2593) {                                      // shades
        const int level = static_cast<int>(c - 0x2590);                    // 1, 2, 3 quarters
        const int position = (row % 2) * 2 + (column + row / 2) % 2;
        constexpr int kOrder[4] = {0, 2, 3, 1};
        return kOrder[position] < level;
    }
    if (c == 0x2594) return v < 1.0 / 8.0;   // upper eighth
    if (c == 0x2595) return u >= 7.0 / 8.0;  // right eighth
    // Quadrants 2596..259F: bits upper-left 1, upper-right 2, lower-left 4, lower-right 8.
    constexpr int kQuadrants[10] = {4,         8,         1, 1 | 4 | 8, 1 | 8,
                                    1 | 2 | 4, 1 | 2 | 8, 2, 2 | 4,     2 | 4 | 8};
    const int quadrant = (u < 0.5 ? 0 : 1) + (v < 0.5 ? 0 : 2);
    return (kQuadrants[c - 0x2596] >> quadrant & 1) != 0;
}

bool BrailleInk(char32_t c, double u, double v) {
    // Dots 1..8: bits 0..7 at (column, row) of a 2 x 4 grid.
    constexpr int kColumn[8] = {0, 0, 0, 1, 1, 1, 0, 1};
    constexpr int kRow[8] = {0, 1, 2, 0, 1, 2, 3, 3};
    const int column = u < 0.5 ? 0 : 1;
    const int row = static_cast<int>(v * 4.0);
    // Each dot covers the middle of its grid place, not all of it.
    const double du = u * 2.0 - column - 0.5;
    const double dv = v * 4.0 - row - 0.5;
    if (du * du * 4.0 + dv * dv * 4.0 > 1.0) return false;
    for (int bit = 0; bit < 8; ++bit) {
        if ((c - 0x2800) >> bit & 1 && kColumn[bit] == column && kRow[bit] == row) return true;
    }
    return false;
}

bool SextantInk(char32_t c, double u, double v) {
    // U+1FB00..1FB3B: patterns 1..62 of a 2 x 3 grid (bit 2 * row + column) without the two
    // half blocks (21 and 42), which have older code points.
    int pattern = static_cast<int>(c - 0x1FB00) + 1;
    if (pattern >= 21) ++pattern;
    if (pattern >= 42) ++pattern;
    const int bit = 2 * std::min(static_cast<int>(v * 3.0), 2) + (u < 0.5 ? 0 : 1);
    return (pattern >> bit & 1) != 0;
}

bool IsGeometric(char32_t c) {
    return (c >= 0x2580 && c <= 0x259F) || (c >= 0x2800 && c <= 0x28FF) ||
           (c >= 0x1FB00 && c <= 0x1FB3B);
}

Shape GeometricShape(char32_t c, int columns) {
    Shape shape;
    shape.width = columns * kCellWidth;
    for (int r = 0; r < kCellHeight; ++r) {
        for (int k = 0; k < shape.width; ++k) {
            const double u = (k + 0.5) / shape.width;
            const double v = (r + 0.5) / kCellHeight;
            shape.ink[r][k] = c >= 0x1FB00  ? SextantInk(c, u, v)
                              : c >= 0x2800 ? BrailleInk(c, u, v)
                                            : BlockElementInk(c, u, v, r, k);
        }
    }
    return shape;
}

// The shape of a UTF-8 text's character; false when it has none.
bool UnicodeShape(const ArtCell& cell, const std::uint8_t* font, Shape& shape) {
    const char32_t c = cell.codePoint;
    if (c < 0x80) {
        shape = FontShape(font, c, c, kCellWidth);
        return true;
    }
    if (IsGeometric(c)) {
        shape = GeometricShape(c, cell.columns);
        return true;
    }
    std::string utf8;
    if (c < 0x800) {
        utf8 = {char(0xC0 | c >> 6), char(0x80 | (c & 0x3F))};
    } else if (c < 0x10000) {
        utf8 = {char(0xE0 | c >> 12), char(0x80 | (c >> 6 & 0x3F)), char(0x80 | (c & 0x3F))};
    } else {
        utf8 = {char(0xF0 | c >> 18), char(0x80 | (c >> 12 & 0x3F)), char(0x80 | (c >> 6 & 0x3F)),
                char(0x80 | (c & 0x3F))};
    }
    const auto gbk = Utf8ToGbk(utf8);
    if (!gbk || gbk->empty() || gbk->size() > 2) return false;
    const auto first = static_cast<unsigned char>((*gbk)[0]);
    if (gbk->size() == 1) {
        shape = FontShape(font, first, first, kCellWidth);
        return true;
    }
    const Shape wide =
        FontShape(font, first, static_cast<unsigned char>((*gbk)[1]), 2 * kCellWidth);
    shape = cell.columns == 2 ? wide : Squeezed(wide);
    return true;
}

void Paint(RgbImage& image, int top, int left, const Shape& shape, const ArtCell& cell) {
    for (int r = 0; r < kCellHeight; ++r) {
        for (int k = 0; k < shape.width && left + k < image.width; ++k) {
            const PaletteEntry& colour = g_palette[shape.ink[r][k] ? cell.fg : cell.bg];
            std::uint8_t* pixel = &image.rgb[((top + r) * image.width + left + k) * 3];
            pixel[0] = colour[2];
            pixel[1] = colour[1];
            pixel[2] = colour[0];
        }
    }
}

}  // namespace

RenderedArt RenderArt(const ArtText& text, const std::uint8_t* fontBlock) {
    RenderedArt art;
    art.image.width = text.Columns() * kCellWidth;
    art.image.height = static_cast<int>(text.rows.size()) * kCellHeight;
    art.image.rgb.assign(static_cast<std::size_t>(art.image.width) * art.image.height * 3, 0);
    for (std::size_t row = 0; row < text.rows.size(); ++row) {
        int left = 0;
        for (const ArtCell& cell : text.rows[row]) {
            Shape shape;
            shape.width = cell.columns * kCellWidth;
            if (cell.codePoint == 0) {
                const unsigned first = cell.gbk > 0xFF ? cell.gbk >> 8 : cell.gbk;
                const unsigned second = cell.gbk & 0xFF;
                shape = FontShape(fontBlock, first, second, shape.width);
            } else if (!UnicodeShape(cell, fontBlock, shape)) {
                ++art.unknownCharacters;
            }
            Paint(art.image, static_cast<int>(row) * kCellHeight, left, shape, cell);
            left += cell.columns * kCellWidth;
        }
    }
    return art;
}

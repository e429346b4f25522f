/*
 * Draws character art as an RGB picture, cell by cell, with the ink taken from a bitmap font or
 * computed for geometric characters. RenderArt walks each row from left to right, gets a Shape for
 * each cell and has Paint colour it with the cell's two palette entries. Cells without a code
 * point are looked up by GBK code, the others through UnicodeShape; characters with no shape are
 * counted and drawn blank.
 */
#include "tools/artscore/art_renderer.h"

#include <array>
#include <string>

#include "common/gbk_codec.h"
#include "common/utf8.h"
#include "engine/converter.h"
#include "tools/artscore/geometric_glyphs.h"

namespace glyphoria {

namespace {

constexpr int kCellWidth = kHalfCellWidth;

// One cell's ink, up to 14 x 14 pixels.
struct Shape {
    std::array<std::array<bool, 2 * kCellWidth>, kCellHeight> ink{};
    int width = kCellWidth;
};

// Each font row is two bytes, leftmost pixel in the top bit: pixel 9 is bit 0x40 of the second
// byte.
Shape FontShape(const std::uint8_t* font, unsigned first, unsigned second, int width) {
    Shape shape;
    shape.width = width;
    const std::uint8_t* cell = font + FontCellOffset(first, second);
    for (int r = 0; r < kCellHeight; ++r) {
        for (int k = 0; k < width; ++k)
            shape.ink[r][k] = (cell[2 * r + k / 8] & (0x80 >> (k % 8))) != 0;
    }
    return shape;
}

// A double-byte glyph in one column: columns 2k and 2k + 1 become column k.
Shape Squeezed(const Shape& wide) {
    // Either pixel of a pair inks the result, so a stroke one pixel wide survives the halving.
    Shape shape;
    for (int r = 0; r < kCellHeight; ++r) {
        for (int k = 0; k < kCellWidth; ++k)
            shape.ink[r][k] = wide.ink[r][2 * k] || wide.ink[r][2 * k + 1];
    }
    return shape;
}

Shape GeometricShape(char32_t c, int columns) {
    Shape shape;
    shape.width = columns * kCellWidth;
    for (int r = 0; r < kCellHeight; ++r) {
        for (int k = 0; k < shape.width; ++k) {
            // Samples pixel centres, so u and v stay strictly between 0 and 1: in 14 pixels the
            // first u is 0.5 / 14, about 0.036.
            const double u = (k + 0.5) / shape.width;
            const double v = (r + 0.5) / kCellHeight;
            shape.ink[r][k] = GeometricInk(c, u, v, r, k);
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
    AppendUtf8(c, utf8);
    const auto gbk = Utf8ToGbk(utf8);
    // The font is addressed by one or two bytes, so longer codes have no shape.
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

void Paint(RgbImage& image, int top, int left, const Shape& shape, const ArtCell& cell,
           const std::array<PaletteEntry, 16>& palette) {
    for (int r = 0; r < kCellHeight; ++r) {
        // Stops at the picture's right edge, where a further pixel would land at the start of the
        // next line.
        for (int k = 0; k < shape.width && left + k < image.width; ++k) {
            const PaletteEntry& colour = palette[shape.ink[r][k] ? cell.fg : cell.bg];
            std::uint8_t* pixel = &image.rgb[((top + r) * image.width + left + k) * 3];
            // Palette entries hold blue first, the picture red first.
            pixel[0] = colour[2];
            pixel[1] = colour[1];
            pixel[2] = colour[0];
        }
    }
}

}  // namespace

RenderedArt RenderArt(const ArtText& text, const std::uint8_t* fontBlock,
                      const std::array<PaletteEntry, 16>& palette) {
    RenderedArt art;
    art.image.width = text.Columns() * kCellWidth;
    art.image.height = static_cast<int>(text.rows.size()) * kCellHeight;
    // Starts black, which is what remains to the right of rows shorter than the widest.
    art.image.rgb.assign(static_cast<std::size_t>(art.image.width) * art.image.height * 3, 0);
    for (std::size_t row = 0; row < text.rows.size(); ++row) {
        int left = 0;
        for (const ArtCell& cell : text.rows[row]) {
            Shape shape;
            // Kept when UnicodeShape fails, so an unknown character still fills its columns with
            // background.
            shape.width = cell.columns * kCellWidth;
            if (cell.codePoint == 0) {
                // A two-byte code is split, 0xB0A1 into 0xB0 and 0xA1; a single byte such as 0x41
                // serves as both halves.
                const unsigned first = cell.gbk > 0xFF ? cell.gbk >> 8 : cell.gbk;
                const unsigned second = cell.gbk & 0xFF;
                shape = FontShape(fontBlock, first, second, shape.width);
            } else if (!UnicodeShape(cell, fontBlock, shape)) {
                ++art.unknownCharacters;
            }
            Paint(art.image, static_cast<int>(row) * kCellHeight, left, shape, cell, palette);
            left += cell.columns * kCellWidth;
        }
    }
    return art;
}

}  // namespace glyphoria

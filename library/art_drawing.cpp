#include "library/art_drawing.h"

#include <cstring>
#include <unordered_map>

#include "engine/converter.h"
#include "library/art_characters.h"
#include "res/font_block.h"

namespace glyphoria {

namespace {

using Rgb = std::array<std::uint8_t, 3>;

// The glyph masks of every character of the grid, from one character set.
class GridGlyphs {
  public:
    explicit GridGlyphs(const ArtGrid& grid) {
        m_converter.Initialize(BuiltInFontBlock());
        std::string charset;
        for (const GridRow& row : grid.rows) {
            for (const GridCell& cell : row) Collect(cell, charset);
        }
        m_converter.ParseCharset(charset.c_str());
        for (std::size_t i = 0; i < m_converter.m_singleChars.size(); ++i) {
            m_single[m_converter.m_singleChars[i]] = &m_converter.m_singleMasks[i];
        }
        for (std::size_t i = 0; i < m_converter.m_doubleChars.size(); ++i) {
            const DoubleChar& pair = m_converter.m_doubleChars[i];
            m_double[Key(pair[0], pair[1])] = &m_converter.m_doubleMasks[i];
        }
    }

    // The mask of a cell's character; null for one without a glyph.
    const GlyphMask* Of(const GridCell& cell) const {
        if (!cell.wide) {
            const auto found = m_single.find(cell.character);
            return found != m_single.end() ? found->second : nullptr;
        }
        const auto pair = GbkPairOf(cell.character);
        if (!pair) return nullptr;
        const auto found = m_double.find(Key((*pair)[0], (*pair)[1]));
        return found != m_double.end() ? found->second : nullptr;
    }

  private:
    static unsigned Key(char lead, char trail) {
        return static_cast<unsigned>(static_cast<unsigned char>(lead)) << 8 |
               static_cast<unsigned char>(trail);
    }

    void Collect(const GridCell& cell, std::string& charset) {
        if (!cell.wide) {
            if (cell.character > 0x20 && cell.character < 0x7F &&
                m_seen.insert({cell.character, 0}).second) {
                charset += static_cast<char>(cell.character);
            }
            return;
        }
        if (!m_seen.insert({cell.character, 0}).second) return;
        if (const auto pair = GbkPairOf(cell.character)) charset.append(pair->data(), 2);
    }

    CConverter m_converter;
    std::unordered_map<char32_t, int> m_seen;
    std::unordered_map<char32_t, const GlyphMask*> m_single;
    std::unordered_map<unsigned, const GlyphMask*> m_double;
};

void DrawHalf(PixelRaster& raster, int top, int left, const GlyphMask* mask, int firstColumn,
              const CellColors& colors, const PaletteColors& palette) {
    const Rgb& ink =
        palette[static_cast<std::size_t>(colors.foreground + (colors.bright ? 8 : 0)) % 16];
    const Rgb& paper = palette[colors.background % 8u];
    for (int r = 0; r < kCellHeight; ++r) {
        std::uint8_t* pixel = raster.Pixel(top + r, left);
        for (int c = 0; c < kHalfCellWidth; ++c, pixel += 3) {
            const bool inked = mask != nullptr && mask->rows[r][firstColumn + c] == 1;
            const Rgb& colour = inked ? ink : paper;
            pixel[0] = colour[2];
            pixel[1] = colour[1];
            pixel[2] = colour[0];
        }
    }
}

void FillBlack(PixelRaster& raster, const PaletteColors& palette) {
    for (int r = 0; r < raster.Height(); ++r) {
        std::uint8_t* pixel = raster.Row(r);
        for (int c = 0; c < raster.Width(); ++c, pixel += 3) {
            pixel[0] = palette[0][2];
            pixel[1] = palette[0][1];
            pixel[2] = palette[0][0];
        }
    }
}

}  // namespace

ArtRaster DrawArtRaster(const ArtGrid& grid, const PaletteColors& palette) {
    ArtRaster art;
    const int columns = grid.Columns();
    const auto rows = static_cast<int>(grid.rows.size());
    if (columns > kMaxArtColumns || grid.rows.size() > static_cast<std::size_t>(kMaxArtRows)) {
        art.error = "the art is " + std::to_string(columns) + " x " +
                    std::to_string(grid.rows.size()) + " characters; pictures are drawn up to " +
                    std::to_string(kMaxArtColumns) + " x " + std::to_string(kMaxArtRows);
        return art;
    }
    art.width = kHalfCellWidth * columns;
    art.height = kCellHeight * rows;
    art.raster.Resize(art.width, art.height);
    FillBlack(art.raster, palette);
    const GridGlyphs glyphs(grid);
    for (int r = 0; r < rows; ++r) {
        int column = 0;
        for (const GridCell& cell : grid.rows[static_cast<std::size_t>(r)]) {
            const GlyphMask* mask = glyphs.Of(cell);
            const int left = kHalfCellWidth * column;
            DrawHalf(art.raster, kCellHeight * r, left, mask, 0, cell.colors, palette);
            if (cell.wide) {
                DrawHalf(art.raster, kCellHeight * r, left + kHalfCellWidth, mask, kHalfCellWidth,
                         cell.right, palette);
            }
            column += cell.wide ? 2 : 1;
        }
    }
    return art;
}

Picture DrawArt(const ArtGrid& grid, const PaletteColors& palette) {
    Picture picture;
    const ArtRaster art = DrawArtRaster(grid, palette);
    if (!art.error.empty()) return picture;
    picture.width = art.width;
    picture.height = art.height;
    picture.rgb.reserve(static_cast<std::size_t>(art.width) * static_cast<std::size_t>(art.height) *
                        3);
    for (int r = 0; r < art.height; ++r) {
        const std::uint8_t* pixel = art.raster.Row(r);
        for (int c = 0; c < art.width; ++c, pixel += 3) {
            picture.rgb.insert(picture.rgb.end(), {pixel[2], pixel[1], pixel[0]});
        }
    }
    return picture;
}

}  // namespace glyphoria

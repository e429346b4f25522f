/*
 * Draws a character grid by rebuilding it as engine cells and handing these to DrawAllCells.
 * DrawArtRaster checks the size, allocates the raster and builds a GridCells, which supplies both
 * the cells and a converter loaded with their characters. DrawArt takes the same path and repacks
 * the raster into a Picture. The size is the one reason for refusal; a character that cannot be
 * encoded turns into spaces and raises no error.
 */
#include "library/art_drawing.h"

#include <cstdint>
#include <string>
#include <unordered_set>

#include "engine/art_drawing.h"
#include "engine/converter.h"
#include "library/art_cells.h"
#include "library/art_characters.h"
#include "library/conversion_settings.h"
#include "res/font_block.h"

namespace glyphoria {

namespace {

// A grid as the engine's cells, in a converter whose character set holds every character of
// it: a character without a glyph (no GBK code, half-width beyond ASCII) becomes a space in its
// colours, and rows shorter than the widest end in spaces on the palette's black.
class GridCells {
  public:
    // `columns` must be at least the width of the widest row, because Store writes through a bare
    // pointer and checks no bound; grid.Columns() meets this.
    GridCells(const ArtGrid& grid, int columns) {
        m_converter.Initialize(BuiltInFontBlock());
        m_cells.Resize(static_cast<int>(grid.rows.size()), columns);
        for (std::size_t r = 0; r < grid.rows.size(); ++r) {
            CharCell* row = m_cells.Row(static_cast<int>(r));
            int p = 0;
            for (const GridCell& cell : grid.rows[r]) p += Store(cell, row + p);
            for (; p < columns; ++p) SetColors(row[p], ' ', CellColors{});
        }
        // Has to come after the loop, as m_charset is complete only once Store has been given the
        // last cell.
        m_converter.ParseCharset(m_charset.c_str());
    }

    const CConverter& Glyphs() const { return m_converter; }
    const CellGrid& Cells() const { return m_cells; }

  private:
    // The cell into `at`; the half-cells it takes.
    int Store(const GridCell& cell, CharCell* at) {
        const char32_t code = cell.character;
        if (!cell.wide) {
            // The lower bound leaves out the space itself, which is stored as ' ' either way but
            // so stays out of m_charset.
            const bool ascii = code > 0x20 && code < 0x7F;
            SetColors(at[0], ascii ? static_cast<int>(code) : ' ', cell.colors);
            if (ascii && m_seen.insert(code).second) m_charset += static_cast<char>(code);
            return 1;
        }
        // Without a pair both halves become spaces, each in its own colours, so the characters to
        // the right keep their columns.
        const auto pair = GbkPairOf(code);
        SetColors(at[0], pair ? static_cast<std::int8_t>((*pair)[0]) : ' ', cell.colors);
        SetColors(at[1], pair ? static_cast<std::int8_t>((*pair)[1]) : ' ', cell.right);
        if (pair && m_seen.insert(code).second) m_charset.append(pair->data(), 2);
        return 2;
    }

    CConverter m_converter;
    CellGrid m_cells;
    std::string m_charset;
    std::unordered_set<char32_t> m_seen;
};

}  // namespace

ArtRaster DrawArtRaster(const ArtGrid& grid, const PaletteColors& palette) {
    ArtRaster art;
    const int columns = grid.Columns();
    const auto rows = static_cast<int>(grid.rows.size());
    // Tested before the raster is allocated. The row count is compared as size_t, so one too large
    // for an int is refused as well.
    if (columns > kMaxArtColumns || grid.rows.size() > static_cast<std::size_t>(kMaxArtRows)) {
        art.error = "the art is " + std::to_string(columns) + " x " +
                    std::to_string(grid.rows.size()) + " characters; pictures are drawn up to " +
                    std::to_string(kMaxArtColumns) + " x " + std::to_string(kMaxArtRows);
        return art;
    }
    art.width = kHalfCellWidth * columns;
    art.height = kCellHeight * rows;
    art.raster.Resize(art.width, art.height);
    const GridCells cells(grid, columns);
    DrawAllCells(cells.Glyphs(), cells.Cells(), EnginePalette(palette), art.raster);
    return art;
}

Picture DrawArt(const ArtGrid& grid, const PaletteColors& palette) {
    Picture picture;
    const ArtRaster art = DrawArtRaster(grid, palette);
    // A refused grid gives a Picture with no pixels and the reason is dropped; a caller that wants
    // to report it needs DrawArtRaster.
    if (!art.error.empty()) return picture;
    picture.width = art.width;
    picture.height = art.height;
    picture.rgb.reserve(static_cast<std::size_t>(art.width) * static_cast<std::size_t>(art.height) *
                        3);
    for (int r = 0; r < art.height; ++r) {
        const std::uint8_t* pixel = art.raster.Row(r);
        for (int c = 0; c < art.width; ++c, pixel += 3) {
            // Turns blue, green, red into red, green, blue: a pure red pixel held as 0, 0, 255
            // goes out as 255, 0, 0.
            picture.rgb.insert(picture.rgb.end(), {pixel[2], pixel[1], pixel[0]});
        }
    }
    return picture;
}

}  // namespace glyphoria

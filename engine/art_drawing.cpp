#include "engine/art_drawing.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/fast_band_scheduler.h"

namespace glyphoria {

namespace {

constexpr int kNoGlyph = -1;

// The converter's glyph for each character byte (single) or lead and trail bytes (double).
struct GlyphIndex {
    explicit GlyphIndex(const CConverter& converter) : doubles(std::size_t{1} << 16, kNoGlyph) {
        single.fill(kNoGlyph);
        for (std::size_t g = 0; g < converter.m_singleChars.size(); ++g) {
            single[converter.m_singleChars[g]] = static_cast<int>(g);
        }
        for (std::size_t g = 0; g < converter.m_doubleChars.size(); ++g) {
            const DoubleChar& pair = converter.m_doubleChars[g];
            doubles[Key(pair[0], pair[1])] = static_cast<int>(g);
        }
    }

    static std::size_t Key(int lead, int trail) {
        return static_cast<std::size_t>(static_cast<std::uint8_t>(lead)) << 8 |
               static_cast<std::uint8_t>(trail);
    }

    std::array<int, 256> single{};
    std::vector<int> doubles;
};

// What a cell without a glyph in the character set shows: its background, as a space.
const GlyphMask kNoInk{};

void DrawBandCells(const CConverter& glyphs, const GlyphIndex& index, const CellGrid& grid,
                   const Palette& palette, PixelRaster& art, int band) {
    const CharCell* cells = grid.Row(band);
    const int n = grid.CellsPerRow();
    for (int p = 0; p < n;) {
        // A byte of 0x80 and over leads a double-byte character; single characters are ASCII.
        const bool isDouble = cells[p].m_char < 0 && p + 1 < n;
        const int glyph = isDouble
                              ? index.doubles[GlyphIndex::Key(cells[p].m_char, cells[p + 1].m_char)]
                              : index.single[static_cast<std::uint8_t>(cells[p].m_char)];
        const int halfCells = isDouble ? 2 : 1;
        const auto g = static_cast<std::size_t>(glyph);
        const GlyphMask& mask = glyph == kNoGlyph ? kNoInk
                                : isDouble        ? glyphs.m_doubleMasks[g]
                                                  : glyphs.m_singleMasks[g];
        DrawGlyphCells(art, palette, band, p, halfCells, mask, cells + p);
        p += halfCells;
    }
}

}  // namespace

void DrawGlyphCells(PixelRaster& art, const Palette& palette, int band, int position, int halfCells,
                    const GlyphMask& mask, const CharCell* cells) {
    for (int half = 0; half < halfCells; ++half) {
        const CharCell& cell = cells[half];
        const PaletteEntry& ink = palette[cell.m_fg + (cell.m_bright != 0 ? 8 : 0)];
        const PaletteEntry& paper = palette[cell.m_bg];
        const int first = kHalfCellWidth * half;
        for (int r = 0; r < kCellHeight; ++r) {
            std::uint8_t* row =
                art.Pixel(kCellHeight * band + r, kHalfCellWidth * (position + half));
            for (int c = 0; c < kHalfCellWidth; ++c) {
                std::memcpy(row + 3 * c, (mask.rows[r][first + c] == 1 ? ink : paper).data(), 3);
            }
        }
    }
}

void DrawAllCells(const CConverter& glyphs, const CellGrid& cells, const Palette& palette,
                  PixelRaster& art, int workers) {
    const GlyphIndex index(glyphs);
    // Bands are independent; much of the time of a large art is the system's zeroing of the
    // picture's fresh pages, which the drawing threads then share.
    RunBandsInOrder(
        glyphs.Pool(), cells.Bands(), workers,
        [&](int band, int /*worker*/) { DrawBandCells(glyphs, index, cells, palette, art, band); },
        [](int /*band*/) {});
}

}  // namespace glyphoria

// The view from a distance. Seen from across the room, a cell is not its pixels but the mean
// colour of each of its 7 x 7 blocks (a half-cell has two, top and bottom; a full-width cell
// four). Where the picture's colour lies between two palette colours, the best match per pixel
// is a flat slab of the nearer one; a glyph that mixes both in the right share of the block
// looks right from a distance. The area term adds to a candidate's cost, for every block, the
// strength times the distance between the picture's mean colour there and the mean of the
// candidate's ink and background in the block's shares, both in linear light, measured in OKLab.
//
// Every engine adds the same integers: block means are formed here (one unit, one compilation)
// and the cost is integer arithmetic plus one correctly rounded square root and product.
#pragma once

#include <array>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/raster.h"

namespace glyphoria {

struct GlyphMask;

// A half-cell is 7 pixels wide and 14 high: two blocks, top and bottom.
constexpr int kBlockColumns = 7;
constexpr int kBlockRows = 7;
constexpr int kBlockPixels = kBlockColumns * kBlockRows;
constexpr int kBlocksPerHalfCell = 14 / kBlockRows;
constexpr int kMaxCellBlocks = 2 * kBlocksPerHalfCell;

// A block's mean colour in OKLab, lightness 0..100, in steps of 1/kLabSteps, and the costs of
// the two commonest ways of drawing it: all background (toPaper[bg]) and all ink (toInk[fg]).
struct BlockMean {
    std::int32_t l;
    std::int32_t a;
    std::int32_t b;
    alignas(16) std::int32_t toPaper[8];
    std::int32_t toInk[16];
};

class AreaTerm {
  public:
    static constexpr int kLabSteps = 16;

    // Off until prepared with a strength above 0. Preparing again for the same palette keeps
    // the drawn means. False, with the term off, when the memory for them cannot be had.
    bool Prepare(const std::array<PaletteEntry, 16>& palette, double strength);
    bool Active() const { return m_squaredScale > 0; }

    // The mean of the 7 x 7 pixels (blue, green, red) whose top-left pixel is `topLeft`.
    BlockMean MeanOf(const std::uint8_t* topLeft, std::size_t rowBytes) const;
    // The means of a half-cell's two blocks.
    void HalfCellMeans(const std::uint8_t* topLeft, std::size_t rowBytes,
                       BlockMean means[kBlocksPerHalfCell]) const;

    // The cost of drawing a block whose picture mean is `mean` with `ink` of its 49 pixels in
    // colour fg (0..15) and the rest in bg (0..7). The squared distance is a whole number well
    // within a float's exact range; scaling it and its square root are the only roundings, so
    // the four-lane form in OfferGlyph gives the same numbers.
    int Cost(const BlockMean& mean, int fg, int bg, int ink) const {
        const DrawnRow& row = Row(fg, ink);
        const float dl = static_cast<float>(mean.l) - row.l[bg];
        const float da = static_cast<float>(mean.a) - row.a[bg];
        const float db = static_cast<float>(mean.b) - row.b[bg];
        return static_cast<int>(std::sqrt((dl * dl + da * da + db * db) * m_squaredScale));
    }

    // The drawn means of foreground fg with `ink` pixels over each background 0..7, in steps.
    struct DrawnRow {
        alignas(16) float l[8];
        alignas(16) float a[8];
        alignas(16) float b[8];
    };
    const DrawnRow& Row(int fg, int ink) const {
        return m_drawn[static_cast<std::size_t>(fg) * (kBlockPixels + 1) +
                       static_cast<std::size_t>(ink)];
    }
    float SquaredScale() const { return m_squaredScale; }

  private:
    void DrawMeans(const std::array<PaletteEntry, 16>& palette);

    std::array<PaletteEntry, 16> m_palette{};  // what m_drawn was made for
    std::vector<DrawnRow> m_drawn;             // [fg * 50 + ink]
    float m_squaredScale = 0;                  // the square of the cost per step of distance
};

// The ink pixels of each 7 x 7 block of a glyph: top, bottom, and for a double-byte glyph then
// the right half's top and bottom.
std::array<std::uint8_t, kMaxCellBlocks> BlockInk(const GlyphMask& mask, int halfCells);

// The best candidate so far of one cell: the lowest cost, then the earliest glyph, foreground,
// background.
struct AreaChoice {
    int cost = INT_MAX;
    int glyph = 0;
    int fg = 0;
    int bg = 0;
};

// The blocks' cost of drawing a cell with the given block means and ink counts in fg and bg.
int SeedCost(const AreaTerm& term, const BlockMean* means, const std::uint8_t* inkCounts,
             int blocks, int fg, int bg);

// The blocks' cost of drawing a cell with the given block means and ink counts in foreground fg
// over each background 0..7, into costs[0..7].
void BlockCostsOver(const AreaTerm& term, const BlockMean* means, const std::uint8_t* inkCounts,
                    int blocks, int fg, std::int32_t costs[8]);

// Offers every pair of colours for one glyph: ink[f] is the pixel cost of its ink in colour f
// (0..15), paper[b] that of its background in colour b (0..7); only colours whose bits are set
// in fgColors and bgColors are tried. `means` and `inkCounts` hold the cell's `blocks` block
// means and the glyph's ink per block. Pairs that cannot beat `best` are skipped unscored.
void OfferGlyph(const AreaTerm& term, const std::uint16_t* ink, const std::uint16_t* paper,
                unsigned fgColors, unsigned bgColors, const BlockMean* means,
                const std::uint8_t* inkCounts, int blocks, int glyph, AreaChoice& best);

}  // namespace glyphoria

// Cell scoring: lay a glyph over a cell of the scaled picture, pick the enabled colour closest to
// the pixels under its ink and the enabled background colour closest to the rest. With the area
// term, every pair of colours is tried instead, each costing its pixels and its blocks' means.
#include <climits>

#include "engine/area_term.h"
#include "engine/color_table.h"
#include "engine/converter.h"

namespace glyphoria {

namespace {

// The best pair of colours for a glyph whose ink sums to inkCost[f] in colour f and background
// to paperCost[b] in colour b, with the blocks' means counted: the lowest total, the lowest
// foreground, then background, among equals. Returns the total cost.
int BestAreaPair(const CConverter& converter, int x, int y, int halfCells, const GlyphMask& mask,
                 const int* inkCost, const int* paperCost, int& fg, int& bg) {
    const AreaTerm& term = converter.Area();
    const PixelRaster& picture = converter.m_scaledRaster;
    BlockMean means[kMaxCellBlocks];
    for (int half = 0; half < halfCells; ++half) {
        term.HalfCellMeans(picture.Pixel(y, x + half * kHalfCellWidth), picture.RowBytes(),
                           means + half * kBlocksPerHalfCell);
    }
    const auto ink = BlockInk(mask, halfCells);
    int best = INT_MAX;
    for (int f = 0; f < 16; ++f) {
        if (converter.m_colorEnabled[f] == 0) continue;
        for (int b = 0; b < 8; ++b) {
            if (converter.m_colorEnabled[b] == 0) continue;
            int cost = inkCost[f] + paperCost[b];
            for (int block = 0; block < halfCells * kBlocksPerHalfCell; ++block) {
                cost += term.Cost(means[block], f, b, ink[static_cast<std::size_t>(block)]);
            }
            if (cost < best) {
                best = cost;
                fg = f;
                bg = b;
            }
        }
    }
    return best;
}

}  // namespace

int CConverter::ScoreGlyph(int x, int y, bool isDouble, int glyph, int& fg, int& bg) const {
    const int width = isDouble ? 2 * kHalfCellWidth : kHalfCellWidth;
    const GlyphMask& mask = isDouble ? m_doubleMasks[glyph] : m_singleMasks[glyph];
    const CompactColorTable& distances = *GetColorTables().distance;
    int inkCost[16] = {};
    int paperCost[8] = {};
    int bestFg = kScoreSentinel;
    int bestBg = kScoreSentinel;
    for (int i = 0; i < 16; ++i) {
        if (m_colorEnabled[i] == 0) continue;
        int fgSum = 0;
        int bgSum = 0;
        for (int r = 0; r < kCellHeight; ++r) {
            for (int k = 0; k < width; ++k) {
                const int d = ColorDistance(distances, m_scaledRaster.Pixel(y + r, x + k), i);
                if (mask.rows[r][k] == 1) {
                    fgSum -= d;
                } else if (i < 8) {
                    bgSum -= d;
                }
            }
        }
        inkCost[i] = -fgSum;
        if (i < 8) paperCost[i] = -bgSum;
        if (fgSum > bestFg) {
            bestFg = fgSum;
            fg = i;
        }
        if (i < 8 && bgSum > bestBg) {
            bestBg = bgSum;
            bg = i;
        }
    }
    // A side without any enabled colour adds nothing and takes colour 0. The programs refuse
    // such choices before converting (CheckSettings, GO's colour check), but the engine's own
    // operations take any settings: this keeps a conversion complete instead of leaving every
    // score at the sentinel, where the band search would find no segmentation at all.
    if (bestFg == kScoreSentinel) {
        bestFg = 0;
        fg = 0;
    }
    if (bestBg == kScoreSentinel) {
        bestBg = 0;
        bg = 0;
    } else if (m_areaTerm.Active()) {
        return -BestAreaPair(*this, x, y, width / kHalfCellWidth, mask, inkCost, paperCost, fg, bg);
    }
    return bestFg + bestBg;
}
int CConverter::BestGlyph(int x, int y, bool isDouble, int& fg, int& bg, int& glyph) const {
    const int count = isDouble ? m_doubleCount : m_singleCount;
    int best = kScoreSentinel;
    for (int g = 0; g < count; ++g) {
        int glyphFg = 0;
        int glyphBg = 0;
        const int score = ScoreGlyph(x, y, isDouble, g, glyphFg, glyphBg);
        if (score > best) {
            best = score;
            fg = glyphFg;
            bg = glyphBg;
            glyph = g;
        }
    }
    return best;
}

}  // namespace glyphoria

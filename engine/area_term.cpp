#include "engine/area_term.h"

#include <cmath>
#include <new>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "engine/color_science.h"
#include "engine/converter.h"

namespace glyphoria {

static_assert(kBlockColumns == kHalfCellWidth && kBlocksPerHalfCell * kBlockRows == kCellHeight);

namespace {

// Per-pixel costs are CIEDE2000 differences times 1.25 (the perceptual table's scale); a block's
// distance counts for its 49 pixels in the same units, times the strength.
constexpr double kCostPerDistance = 1.25 * kBlockPixels / AreaTerm::kLabSteps;

// An sRGB byte as linear light, in 1/65535.
constexpr int kLinearOne = 65535;

std::array<std::uint16_t, 256> LinearTable() {
    std::array<std::uint16_t, 256> table{};
    for (int v = 0; v < 256; ++v) {
        table[static_cast<std::size_t>(v)] =
            static_cast<std::uint16_t>(std::lround(SrgbToLinear(v) * kLinearOne));
    }
    return table;
}

const std::array<std::uint16_t, 256>& Linear() {
    static const std::array<std::uint16_t, 256> table = LinearTable();
    return table;
}

// Linear red, green, blue (0..1) in OKLab steps.
BlockMean OklabSteps(double r, double g, double b) {
    constexpr double kSteps = 100.0 * AreaTerm::kLabSteps;
    const Lab lab = LinearToOklab(r, g, b);
    BlockMean mean{};
    mean.l = static_cast<std::int32_t>(std::lround(kSteps * lab.l));
    mean.a = static_cast<std::int32_t>(std::lround(kSteps * lab.a));
    mean.b = static_cast<std::int32_t>(std::lround(kSteps * lab.b));
    return mean;
}

}  // namespace

bool AreaTerm::Prepare(const std::array<PaletteEntry, 16>& palette, double strength) {
    m_squaredScale = 0;
    if (!(strength > 0)) return true;
    if (m_drawn.empty() || palette != m_palette) {
        try {
            m_drawn.resize(16 * (kBlockPixels + 1));
        } catch (const std::bad_alloc&) {
            return false;
        }
        DrawMeans(palette);
    }
    const double scale = strength * kCostPerDistance;
    m_squaredScale = static_cast<float>(scale * scale);
    return true;
}

void AreaTerm::DrawMeans(const std::array<PaletteEntry, 16>& palette) {
    m_palette = palette;
    const auto& linear = Linear();
    for (int fg = 0; fg < 16; ++fg) {
        for (int bg = 0; bg < 8; ++bg) {
            const PaletteEntry& ink = palette[static_cast<std::size_t>(fg)];
            const PaletteEntry& paper = palette[static_cast<std::size_t>(bg)];
            for (int n = 0; n <= kBlockPixels; ++n) {
                double mix[3];
                for (int c = 0; c < 3; ++c) {
                    mix[c] = (n * linear[ink[static_cast<std::size_t>(c)]] +
                              (kBlockPixels - n) * linear[paper[static_cast<std::size_t>(c)]]) /
                             (double{kBlockPixels} * kLinearOne);
                }
                const BlockMean drawn = OklabSteps(mix[2], mix[1], mix[0]);
                DrawnRow& row = m_drawn[static_cast<std::size_t>(fg) * (kBlockPixels + 1) +
                                        static_cast<std::size_t>(n)];
                row.l[bg] = static_cast<float>(drawn.l);
                row.a[bg] = static_cast<float>(drawn.a);
                row.b[bg] = static_cast<float>(drawn.b);
            }
        }
    }
}

namespace {

using Int4 = std::int32_t __attribute__((vector_size(16)));
using Float4 = float __attribute__((vector_size(16)));

Float4 SquareRoot(Float4 x) {
#if defined(__SSE__)
    return _mm_sqrt_ps(x);
#else
    for (int k = 0; k < 4; ++k) x[k] = std::sqrt(x[k]);
    return x;
#endif
}

// AreaTerm::Cost for backgrounds 4 h .. 4 h + 3 at once.
Int4 DrawnCosts(const AreaTerm& term, const BlockMean& mean, int fg, int ink, int h) {
    const AreaTerm::DrawnRow& row = term.Row(fg, ink);
    const auto lanes = [h](const float* values) {
        return *reinterpret_cast<const Float4*>(values + 4 * h);
    };
    const Float4 dl = static_cast<float>(mean.l) - lanes(row.l);
    const Float4 da = static_cast<float>(mean.a) - lanes(row.a);
    const Float4 db = static_cast<float>(mean.b) - lanes(row.b);
    return __builtin_convertvector(SquareRoot((dl * dl + da * da + db * db) * term.SquaredScale()),
                                   Int4);
}

// The same, with a block all background or all ink read from the block's own costs.
Int4 Costs(const AreaTerm& term, const BlockMean& mean, int fg, int ink, int h) {
    if (ink == 0) return *reinterpret_cast<const Int4*>(mean.toPaper + 4 * h);
    if (ink == kBlockPixels) return Int4{} + mean.toInk[fg];
    return DrawnCosts(term, mean, fg, ink, h);
}

int Least(Int4 v) {
    const int low = v[0] < v[1] ? v[0] : v[1];
    const int high = v[2] < v[3] ? v[2] : v[3];
    return low < high ? low : high;
}

// Above any real cost: the lanes of backgrounds that may not be chosen.
constexpr int kNoColour = 1 << 28;

}  // namespace

BlockMean AreaTerm::MeanOf(const std::uint8_t* topLeft, std::size_t rowBytes) const {
    const auto& linear = Linear();
    std::uint32_t sum[3] = {0, 0, 0};
    for (int r = 0; r < kBlockRows; ++r) {
        const std::uint8_t* pixel = topLeft + r * rowBytes;
        for (int c = 0; c < kBlockColumns; ++c, pixel += 3) {
            for (int k = 0; k < 3; ++k) sum[k] += linear[pixel[k]];
        }
    }
    constexpr double kFull = double{kBlockPixels} * kLinearOne;
    BlockMean mean = OklabSteps(sum[2] / kFull, sum[1] / kFull, sum[0] / kFull);
    if (!Active()) return mean;
    for (int h = 0; h < 2; ++h) {
        const Int4 paper = DrawnCosts(*this, mean, 0, 0, h);
        for (int k = 0; k < 4; ++k) mean.toPaper[4 * h + k] = paper[k];
    }
    for (int fg = 0; fg < 16; ++fg)
        mean.toInk[fg] = DrawnCosts(*this, mean, fg, kBlockPixels, 0)[0];
    return mean;
}

void AreaTerm::HalfCellMeans(const std::uint8_t* topLeft, std::size_t rowBytes,
                             BlockMean means[kBlocksPerHalfCell]) const {
    for (int block = 0; block < kBlocksPerHalfCell; ++block) {
        means[block] = MeanOf(topLeft + block * kBlockRows * rowBytes, rowBytes);
    }
}

std::array<std::uint8_t, kMaxCellBlocks> BlockInk(const GlyphMask& mask, int halfCells) {
    std::array<std::uint8_t, kMaxCellBlocks> ink{};
    for (int half = 0; half < halfCells; ++half) {
        for (int r = 0; r < kCellHeight; ++r) {
            for (int c = 0; c < kHalfCellWidth; ++c) {
                if (mask.rows[r][half * kHalfCellWidth + c] == 1) {
                    const int block = half * kBlocksPerHalfCell + r / kBlockRows;
                    ++ink[static_cast<std::size_t>(block)];
                }
            }
        }
    }
    return ink;
}

int SeedCost(const AreaTerm& term, const BlockMean* means, const std::uint8_t* inkCounts,
             int blocks, int fg, int bg) {
    int cost = 0;
    for (int block = 0; block < blocks; ++block) {
        cost += Costs(term, means[block], fg, inkCounts[block], bg / 4)[bg % 4];
    }
    return cost;
}

void BlockCostsOver(const AreaTerm& term, const BlockMean* means, const std::uint8_t* inkCounts,
                    int blocks, int fg, std::int32_t costs[8]) {
    for (int h = 0; h < 2; ++h) {
        Int4 sum{};
        for (int block = 0; block < blocks; ++block) {
            sum += Costs(term, means[block], fg, inkCounts[block], h);
        }
        for (int k = 0; k < 4; ++k) costs[4 * h + k] = sum[k];
    }
}

void OfferGlyph(const AreaTerm& term, const std::uint16_t* ink, const std::uint16_t* paper,
                unsigned fgColors, unsigned bgColors, const BlockMean* means,
                const std::uint8_t* inkCounts, int blocks, int glyph, AreaChoice& best) {
    // Backgrounds in two groups of four lanes, and the least of each group.
    Int4 paperCost[2];
    int leastPaper[2] = {kNoColour, kNoColour};
    for (int bg = 0; bg < 8; ++bg) {
        const bool usable = (bgColors >> bg & 1) != 0;
        const int cost = usable ? paper[bg] : kNoColour;
        paperCost[bg / 4][bg % 4] = cost;
        if (cost < leastPaper[bg / 4]) leastPaper[bg / 4] = cost;
    }
    // The foregrounds worth trying over each group: bit f of worth[h].
    unsigned worth[2] = {0, 0};
    for (int fg = 0; fg < 16; ++fg) {
        if ((fgColors >> fg & 1) == 0) continue;
        for (int h = 0; h < 2; ++h) {
            if (ink[fg] + leastPaper[h] < best.cost) worth[h] |= 1u << fg;
        }
    }
    // Blocks all background or all ink cost a table read; the others a square root each.
    int partial[kMaxCellBlocks];
    int partialCount = 0;
    for (int block = 0; block < blocks; ++block) {
        if (inkCounts[block] != 0 && inkCounts[block] != kBlockPixels) {
            partial[partialCount++] = block;
        }
    }
    for (unsigned both = worth[0] | worth[1]; both != 0; both &= both - 1) {
        const int fg = __builtin_ctz(both);
        for (int h = 0; h < 2; ++h) {
            if ((worth[h] >> fg & 1) == 0 || ink[fg] + leastPaper[h] >= best.cost) continue;
            Int4 cost = ink[fg] + paperCost[h];
            for (int block = 0; block < blocks; ++block) {
                if (inkCounts[block] == 0) {
                    cost += *reinterpret_cast<const Int4*>(means[block].toPaper + 4 * h);
                } else if (inkCounts[block] == kBlockPixels) {
                    cost += means[block].toInk[fg];
                }
            }
            if (Least(cost) >= best.cost) continue;
            // Independent of each other, so their square roots overlap.
            for (int i = 0; i < partialCount; ++i) {
                const int block = partial[i];
                cost += DrawnCosts(term, means[block], fg, inkCounts[block], h);
            }
            for (int k = 0; k < 4; ++k) {
                if (cost[k] < best.cost) best = AreaChoice{cost[k], glyph, fg, 4 * h + k};
            }
        }
    }
}

}  // namespace glyphoria

#include "engine/board_band.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <utility>

#include "engine/area_term.h"
#include "engine/art_drawing.h"
#include "engine/colour_sums.h"
#include "engine/fast_band_search.h"
#include "engine/line_encoder.h"
#include "engine/state_entry.h"

namespace glyphoria {

GlyphHalves::GlyphHalves(const CConverter& converter) {
    for (const GlyphMask& mask : converter.m_singleMasks) {
        single.push_back(MaskRowBits(mask, 0));
        singleShown.push_back(ShownColorsOf(mask, 0, kHalfCellWidth));
        singleBlocks.push_back(BlockInk(mask, 1));
    }
    for (const GlyphMask& mask : converter.m_doubleMasks) {
        left.push_back(MaskRowBits(mask, 0));
        right.push_back(MaskRowBits(mask, kHalfCellWidth));
        leftShown.push_back(ShownColorsOf(mask, 0, kHalfCellWidth));
        rightShown.push_back(ShownColorsOf(mask, kHalfCellWidth, kHalfCellWidth));
        doubleShown.push_back(ShownColorsOf(mask, 0, kFullCellWidth));
        doubleBlocks.push_back(BlockInk(mask, 2));
    }
}

namespace {

constexpr double kNothing = -std::numeric_limits<double>::infinity();

// One character of a chosen band: its glyph and the colour states of its halves (the same for
// anything but a two-colour character).
struct ChosenCell {
    int position = 0;
    int halfCells = 1;
    int glyph = 0;
    int leftState = kDefaultState;
    int rightState = kDefaultState;
};

// The best choice of one glyph half: colours chosen independently, as BestGlyph chooses them.
struct HalfChoice {
    int score = 0;
    int state = 0;
};

struct TwoColorChoice {
    int score = kScoreSentinel;
    int glyph = -1;
    int leftState = 0;
    int rightState = 0;
};

// Scores of one glyph in 4 of the 16 foregrounds: the width the baseline processor compares in
// one instruction (wider vectors it would compare lane by lane). 32 bits: a cell's pixels sum to
// at most 32,732 from any colours, and the area term adds to that.
using ScoreLanes = std::int32_t __attribute__((vector_size(16)));
constexpr int kScoreLanes = 4;
constexpr int kScoreVectors = 16 / kScoreLanes;
// Below every real score in a state table: no glyph there.
constexpr std::int32_t kNoScore = INT32_MIN;

// The area term's cost of one glyph at one position in every state: [background][foreground].
using AreaCosts = std::array<std::array<std::int32_t, 16>, 8>;

class ColorSet {
  public:
    // The colours the converter may use.
    explicit ColorSet(const CConverter& converter) : ColorSet(converter, 0xFFFF, 0xFF) {}
    // Those of them in the masks (bit c: colour c) as foreground and as background.
    ColorSet(const CConverter& converter, std::uint16_t foregrounds, std::uint8_t backgrounds) {
        for (int c = 0; c < 16; ++c) {
            if (converter.m_colorEnabled[static_cast<std::size_t>(c)] == 0) continue;
            if ((foregrounds >> c & 1) != 0) m_foregrounds.push_back(c);
            if (c < 8 && (backgrounds >> c & 1) != 0) m_backgrounds.push_back(c);
        }
        for (int b : m_backgrounds) {
            for (int f : m_foregrounds) m_states.push_back(StateOf(f, b));
        }
        for (int f : m_foregrounds) m_foregroundMask[f / kScoreLanes][f % kScoreLanes] = -1;
    }
    const std::vector<int>& States() const { return m_states; }
    const std::vector<int>& Backgrounds() const { return m_backgrounds; }
    const std::vector<int>& Foregrounds() const { return m_foregrounds; }
    // All bits set in the lanes of the foregrounds that may be used.
    const ScoreLanes& ForegroundMask(int part) const { return m_foregroundMask[part]; }

    // The best colours for pixels whose ink sums are `ink` among sums `total`.
    HalfChoice Best(const ColorLanes& ink, const ColorLanes& total) const {
        int fg = 0, bg = 0;
        int inkCost = std::numeric_limits<int>::max(), paperCost = inkCost;
        for (int f : m_foregrounds) {
            if (ink[f] < inkCost) inkCost = ink[f], fg = f;
        }
        for (int b : m_backgrounds) {
            if (total[b] - ink[b] < paperCost) paperCost = total[b] - ink[b], bg = b;
        }
        if (m_backgrounds.empty()) paperCost = 0;
        if (m_foregrounds.empty()) inkCost = 0;
        return {-(inkCost + paperCost), StateOf(fg, bg)};
    }

    // The same with the area term's costs `area`: every pair of colours is tried, the lowest
    // foreground, then background, winning among equals.
    HalfChoice Best(const ColorLanes& ink, const ColorLanes& total, const AreaCosts& area) const {
        if (m_foregrounds.empty() || m_backgrounds.empty()) return Best(ink, total);
        int best = std::numeric_limits<int>::max();
        int state = 0;
        for (int f : m_foregrounds) {
            for (int b : m_backgrounds) {
                const int cost = ink[f] + total[b] - ink[b] + area[b][f];
                if (cost < best) best = cost, state = StateOf(f, b);
            }
        }
        return {-best, state};
    }

    // The area term's costs of a glyph whose blocks hold `inkCounts` over blocks `means`.
    AreaCosts AreaCostsOf(const AreaTerm& term, const BlockMean* means,
                          const std::uint8_t* inkCounts, int blocks) const {
        AreaCosts costs{};
        for (int f : m_foregrounds) {
            std::int32_t overBackgrounds[8];
            BlockCostsOver(term, means, inkCounts, blocks, f, overBackgrounds);
            for (int b = 0; b < 8; ++b) costs[b][f] = overBackgrounds[b];
        }
        return costs;
    }

  private:
    std::vector<int> m_foregrounds, m_backgrounds, m_states;
    ScoreLanes m_foregroundMask[kScoreVectors]{};
};

// For every position of a band and every colour state: the best single-byte and double-byte
// glyph drawn in exactly those colours, and the best two-colour character.
struct StateTables {
    StateTables(int n)
        : single(Size(n)),
          singleGlyph(Size(n)),
          doubled(Size(n)),
          doubleGlyph(Size(n)),
          twoColor(static_cast<std::size_t>(n)),
          bestSingle(static_cast<std::size_t>(n)),
          bestDouble(static_cast<std::size_t>(n)) {}
    static std::size_t Size(int n) { return static_cast<std::size_t>(n) * kColorStates; }
    static std::size_t At(int q, int t) { return static_cast<std::size_t>(q) * kColorStates + t; }

    std::vector<std::int32_t> single;
    std::vector<std::int32_t> singleGlyph;
    std::vector<std::int32_t> doubled;
    std::vector<std::int32_t> doubleGlyph;
    std::vector<TwoColorChoice> twoColor;
    // Per position: the best score of a single-byte and of a double-byte glyph in any state.
    std::vector<int> bestSingle;
    std::vector<int> bestDouble;
};

// Offers a glyph whose ink sums are `ink` to every state of position q: in foreground f and
// background b it scores -(ink[f] + total[b] - ink[b] + area[b][f]), without `area` when there
// is none. Four foregrounds at a time; the states of colours that may not be used keep the
// sentinel.
void OfferToStates(const ColorSet& colors, const ColorLanes& ink, const ColorLanes& total,
                   const AreaCosts* area, int glyph, int q, std::vector<std::int32_t>& scores,
                   std::vector<std::int32_t>& glyphs) {
    ScoreLanes inkCost[kScoreVectors];
    for (int f = 0; f < 16; ++f) inkCost[f / kScoreLanes][f % kScoreLanes] = ink[f];
    const ScoreLanes glyphLanes = ScoreLanes{} + glyph;
    for (int b : colors.Backgrounds()) {
        const std::int32_t paper = ink[b] - total[b];
        for (int part = 0; part < kScoreVectors; ++part) {
            const std::size_t row = StateTables::At(q, StateOf(part * kScoreLanes, b));
            ScoreLanes score = paper - inkCost[part];
            if (area != nullptr) {
                ScoreLanes areaCost;
                std::memcpy(&areaCost, &(*area)[static_cast<std::size_t>(b)][part * kScoreLanes],
                            sizeof areaCost);
                score -= areaCost;
            }
            ScoreLanes best;
            std::memcpy(&best, &scores[row], sizeof best);
            const ScoreLanes better = (score > best) & colors.ForegroundMask(part);
            const ScoreLanes kept = (score & better) | (best & ~better);
            std::memcpy(&scores[row], &kept, sizeof kept);
            ScoreLanes chosen;
            std::memcpy(&chosen, &glyphs[row], sizeof chosen);
            chosen = (glyphLanes & better) | (chosen & ~better);
            std::memcpy(&glyphs[row], &chosen, sizeof chosen);
        }
    }
}

// The best score of position q in any state (kNoScore for none); the lanes of colours that may
// not be used hold kNoScore.
int BestOfStates(const ColorSet& colors, const std::vector<std::int32_t>& scores, int q) {
    ScoreLanes best = ScoreLanes{} + kNoScore;
    for (int b : colors.Backgrounds()) {
        for (int part = 0; part < kScoreVectors; ++part) {
            ScoreLanes row;
            std::memcpy(&row, &scores[StateTables::At(q, StateOf(part * kScoreLanes, b))],
                        sizeof row);
            const ScoreLanes higher = row > best;
            best = (row & higher) | (best & ~higher);
        }
    }
    int highest = kNoScore;
    for (int f = 0; f < kScoreLanes; ++f) highest = std::max<int>(highest, best[f]);
    return highest;
}

// What FillTables fills: the best glyph of every state (for the budget's search), the best
// two-colour character (for boards that draw them), or both.
struct TableParts {
    bool states = false;
    bool twoColor = false;
};

// The block means of a band's half-cells (area term), two per position; empty when it is off.
std::vector<BlockMean> BandMeans(const CConverter& converter, int band, int n) {
    std::vector<BlockMean> means;
    const AreaTerm& term = converter.Area();
    if (!term.Active()) return means;
    means.resize(static_cast<std::size_t>(n) * kBlocksPerHalfCell);
    const PixelRaster& raster = converter.m_scaledRaster;
    for (int q = 0; q < n; ++q) {
        term.HalfCellMeans(raster.Pixel(kCellHeight * band, kHalfCellWidth * q), raster.RowBytes(),
                           &means[static_cast<std::size_t>(q) * kBlocksPerHalfCell]);
    }
    return means;
}

void FillTables(const CConverter& converter, const GlyphHalves& glyphs, const ColorSet& colors,
                TableParts parts, int band, int n, StateTables& tables) {
    if (parts.states) {
        std::fill(tables.single.begin(), tables.single.end(), kNoScore);
        std::fill(tables.doubled.begin(), tables.doubled.end(), kNoScore);
    }
    const CompactColorTable& distances = *converter.GetColorTables().distance;
    const PixelRaster& raster = converter.m_scaledRaster;
    const AreaTerm& term = converter.Area();
    const std::vector<BlockMean> means = BandMeans(converter, band, n);
    // The area term's costs of a glyph at position q over `blocks` blocks; null when it is off.
    AreaCosts area;
    const auto areaOf = [&](int q, const std::uint8_t* inkCounts, int blocks) -> AreaCosts* {
        if (means.empty()) return nullptr;
        area = colors.AreaCostsOf(term, &means[static_cast<std::size_t>(q) * kBlocksPerHalfCell],
                                  inkCounts, blocks);
        return &area;
    };
    auto sums = std::make_unique<HalfCellSums[]>(2);
    HalfCellSums* here = &sums[0];
    HalfCellSums* next = &sums[1];
    const auto build = [&](HalfCellSums& cell, int q) {
        cell.Build(distances, raster.Pixel(kCellHeight * band, kHalfCellWidth * q),
                   raster.RowBytes());
    };
    // One half of a two-colour character: its own pair of colours over its own blocks.
    const auto bestHalf = [&](const ColorLanes& ink, const ColorLanes& total, int q,
                              const std::uint8_t* inkCounts) {
        const AreaCosts* costs = areaOf(q, inkCounts, kBlocksPerHalfCell);
        return costs != nullptr ? colors.Best(ink, total, *costs) : colors.Best(ink, total);
    };
    if (n > 0) build(*here, 0);
    for (int q = 0; q < n; ++q) {
        for (std::size_t g = 0; parts.states && g < glyphs.single.size(); ++g) {
            OfferToStates(colors, here->Ink(glyphs.single[g]), here->Total(),
                          areaOf(q, glyphs.singleBlocks[g].data(), kBlocksPerHalfCell),
                          static_cast<int>(g), q, tables.single, tables.singleGlyph);
        }
        if (q + 1 < n) {
            build(*next, q + 1);
            const ColorLanes total = here->Total() + next->Total();
            TwoColorChoice& best = tables.twoColor[static_cast<std::size_t>(q)];
            if (parts.twoColor) best = TwoColorChoice{};
            for (std::size_t g = 0; g < glyphs.left.size(); ++g) {
                const ColorLanes left = here->Ink(glyphs.left[g]);
                const ColorLanes right = next->Ink(glyphs.right[g]);
                const std::uint8_t* blocks = glyphs.doubleBlocks[g].data();
                if (parts.states) {
                    OfferToStates(colors, left + right, total, areaOf(q, blocks, kMaxCellBlocks),
                                  static_cast<int>(g), q, tables.doubled, tables.doubleGlyph);
                }
                if (!parts.twoColor) continue;
                const HalfChoice l = bestHalf(left, here->Total(), q, blocks);
                const HalfChoice r =
                    bestHalf(right, next->Total(), q + 1, blocks + kBlocksPerHalfCell);
                if (l.score + r.score > best.score) {
                    best = {l.score + r.score, static_cast<int>(g), l.state, r.state};
                }
            }
            std::swap(here, next);
        }
        if (parts.states) {
            tables.bestSingle[static_cast<std::size_t>(q)] = BestOfStates(colors, tables.single, q);
            tables.bestDouble[static_cast<std::size_t>(q)] =
                BestOfStates(colors, tables.doubled, q);
        }
    }
}

// The characters of the band as converted for any text, with two-colour characters where they
// score better.
std::vector<ChosenCell> StandardCells(const BandCandidates& standard, const int* path, int n,
                                      const StateTables* tables) {
    std::vector<ChosenCell> cells;
    for (int p = 0; p < n; p += path[p]) {
        ChosenCell cell{p, path[p], 0, 0, 0};
        const auto& twoColor =
            tables ? tables->twoColor[static_cast<std::size_t>(p)] : TwoColorChoice{};
        if (path[p] == 1) {
            const CharCell& c = standard.singleCell[static_cast<std::size_t>(p)];
            cell.glyph = standard.singleGlyph[static_cast<std::size_t>(p)];
            cell.leftState = cell.rightState = StateOf(c.m_fg + 8 * c.m_bright, c.m_bg);
        } else if (tables && twoColor.glyph >= 0 &&
                   twoColor.score > standard.doubleScore[static_cast<std::size_t>(p)]) {
            cell.glyph = twoColor.glyph;
            cell.leftState = twoColor.leftState;
            cell.rightState = twoColor.rightState;
        } else {
            const CharCell& c = standard.doubleCell[static_cast<std::size_t>(p)][0];
            cell.glyph = standard.doubleGlyph[static_cast<std::size_t>(p)];
            cell.leftState = cell.rightState = StateOf(c.m_fg + 8 * c.m_bright, c.m_bg);
        }
        cells.push_back(cell);
    }
    return cells;
}

// The segmentation of a band whose double-byte candidates may be two-colour characters.
std::vector<int> PathWithTwoColor(const BandCandidates& standard, const StateTables& tables,
                                  int n) {
    std::vector<int> doubles(standard.doubleScore.begin(), standard.doubleScore.end());
    for (int i = 0; i + 1 < n; ++i) {
        const TwoColorChoice& c = tables.twoColor[static_cast<std::size_t>(i)];
        if (c.glyph >= 0 && c.score > doubles[static_cast<std::size_t>(i)]) {
            doubles[static_cast<std::size_t>(i)] = c.score;
        }
    }
    std::vector<int> suffix(static_cast<std::size_t>(n) + 1), path(static_cast<std::size_t>(n));
    SegmentBandBackward(standard.singleScore.data(), doubles.data(), n, suffix.data(), path.data());
    return path;
}

std::vector<LinePiece> PiecesOf(const std::vector<ChosenCell>& cells, const GlyphHalves& glyphs,
                                const LineCode& code) {
    std::vector<LinePiece> pieces;
    for (const ChosenCell& cell : cells) {
        const auto g = static_cast<std::size_t>(cell.glyph);
        if (cell.halfCells == 1) {
            pieces.push_back({cell.leftState, glyphs.singleShown[g]});
        } else if (code.twoColor && code.twoColorSgr66 && cell.leftState != cell.rightState) {
            pieces.push_back({cell.leftState, glyphs.leftShown[g], cell.rightState});
        } else if (code.twoColor && !code.twoColorSgr66) {
            pieces.push_back({cell.leftState, glyphs.leftShown[g]});
            pieces.push_back({cell.rightState, glyphs.rightShown[g]});
        } else {
            pieces.push_back({cell.leftState, glyphs.doubleShown[g]});
        }
    }
    return pieces;
}

struct SearchResult {
    std::vector<ChosenCell> cells;
    int bytes = 0;  // the codes the search counted; the shortest encoding needs no more
};

// What the right half of a two-colour character adds to the sequence before its left half: at
// most what the search counts. In SGR 66 form the one sequence holds both halves' parameters,
// ";66;" and explicit resets, at most 4 bytes more than the right half's own sequence would take.
int RightHalfBytes(const SequenceCosts& costs, const LineCode& code, const TwoColorChoice& c) {
    return costs(c.leftState, c.rightState) + (code.twoColorSgr66 ? 4 : 0);
}

struct Back {
    std::uint8_t kind = 0;  // 1: single, 2: double, 3: two-colour
    std::uint8_t from = 0;  // the state at the boundary before
};

// The band that maximises its score minus `weight` per byte of codes.
SearchResult SearchWithWeight(const StateTables& tables, const ColorSet& colors,
                              const SequenceCosts& costs, const LineCode& code, bool resetAfter,
                              int n, double weight) {
    constexpr std::size_t kWidth = kColorStates + 1;
    std::vector<double> value((static_cast<std::size_t>(n) + 1) * kWidth, kNothing);
    std::vector<Back> back((static_cast<std::size_t>(n) + 1) * kColorStates);
    value[kUnknownState] = 0;
    std::array<double, kColorStates> entered;
    std::array<std::uint8_t, kColorStates> from;
    const auto improve = [&](int q, int t, double v, std::uint8_t kind, std::uint8_t source) {
        double& slot = value[static_cast<std::size_t>(q) * kWidth + t];
        if (v > slot) {
            slot = v;
            back[StateTables::At(q, t)] = {kind, source};
        }
    };
    // Trying every pair of states costs less than rows and columns for a few dozen of them.
    constexpr std::size_t kFewStates = 48;
    const bool fewStates = colors.States().size() <= kFewStates;
    // A character scoring more than two of the longest sequences below the best one of its
    // width at its position is never chosen: switching to the best one's colours and back
    // costs less. Leaving such states out keeps the result and saves most of the work.
    const double margin = 2 * weight * costs.LongestBytes();
    std::vector<int> targets;
    targets.reserve(colors.States().size() + 1);
    for (int q = 0; q < n; ++q) {
        const auto floorOf = [&](int best) {
            return static_cast<int>(std::ceil(std::max<double>(kNoScore + 1, best - margin)));
        };
        const int singleFloor = floorOf(tables.bestSingle[static_cast<std::size_t>(q)]);
        const int doubleFloor = floorOf(tables.bestDouble[static_cast<std::size_t>(q)]);
        const auto singleOf = [&](int t) -> int { return tables.single[StateTables::At(q, t)]; };
        const auto doubleOf = [&](int t) {
            return q + 1 < n ? tables.doubled[StateTables::At(q, t)] : kNoScore;
        };
        targets.clear();
        for (int t : colors.States()) {
            if (singleOf(t) >= singleFloor || doubleOf(t) >= doubleFloor) targets.push_back(t);
        }
        const TwoColorChoice& c = tables.twoColor[static_cast<std::size_t>(q)];
        if (code.twoColor && q + 1 < n && c.glyph >= 0) targets.push_back(c.leftState);
        const double* values = &value[static_cast<std::size_t>(q) * kWidth];
        if (fewStates) {
            BestEntriesAmong(values, weight, costs, colors.States(), targets, entered, from);
        } else {
            BestEntries(values, weight, costs, entered, from);
        }
        for (int t : targets) {
            const double in = entered[static_cast<std::size_t>(t)];
            if (in == kNothing) continue;
            const int single = singleOf(t);
            if (single != kNoScore && single >= singleFloor) {
                improve(q + 1, t, in + single, 1, from[t]);
            }
            const int doubled = doubleOf(t);
            if (doubled != kNoScore && doubled >= doubleFloor) {
                improve(q + 2, t, in + doubled, 2, from[t]);
            }
        }
        if (code.twoColor && q + 1 < n && c.glyph >= 0 && c.leftState != c.rightState &&
            entered[static_cast<std::size_t>(c.leftState)] != kNothing) {
            const double v = entered[static_cast<std::size_t>(c.leftState)] -
                             weight * RightHalfBytes(costs, code, c) + c.score;
            improve(q + 2, c.rightState, v, 3, from[static_cast<std::size_t>(c.leftState)]);
        }
    }
    int last = kUnknownState;
    double bestEnd = kNothing;
    const auto closing = [&](int t) {
        return resetAfter && t != kDefaultState ? ResetBytes(costs) : 0;
    };
    for (int t : colors.States()) {
        const double v = value[static_cast<std::size_t>(n) * kWidth + t] - weight * closing(t);
        if (v > bestEnd) bestEnd = v, last = t;
    }
    SearchResult result;
    if (last == kUnknownState) return result;  // n == 0
    result.bytes = closing(last);
    for (int q = n, t = last; q > 0;) {
        const Back step = back[StateTables::At(q, t)];
        const int width = step.kind == 1 ? 1 : 2;
        const int p = q - width;
        ChosenCell cell{p, width, 0, t, t};
        if (step.kind == 1) {
            cell.glyph = tables.singleGlyph[StateTables::At(p, t)];
        } else if (step.kind == 2) {
            cell.glyph = tables.doubleGlyph[StateTables::At(p, t)];
        } else {
            const TwoColorChoice& c = tables.twoColor[static_cast<std::size_t>(p)];
            cell.glyph = c.glyph;
            cell.leftState = c.leftState;
            result.bytes += RightHalfBytes(costs, code, c);
        }
        result.bytes += step.from == cell.leftState ? 0 : costs(step.from, cell.leftState);
        result.cells.insert(result.cells.begin(), cell);
        q = p;
        t = step.from;
    }
    return result;
}

void SetCell(CharCell& cell, char ch, int state) {
    const int fg = ForegroundOf(state);
    cell.Set(static_cast<std::int8_t>(ch), fg % 8, BackgroundOf(state), fg / 8, 0, 0);
}

void StoreCells(CConverter& converter, int band, const std::vector<ChosenCell>& cells) {
    CharCell* row = converter.m_cellGrid.Row(band);
    for (const ChosenCell& cell : cells) {
        const auto g = static_cast<std::size_t>(cell.glyph);
        const int p = cell.position;
        const GlyphMask* mask = nullptr;
        if (cell.halfCells == 1) {
            SetCell(row[p], static_cast<char>(converter.m_singleChars[g]), cell.leftState);
            mask = &converter.m_singleMasks[g];
        } else {
            const DoubleChar& pair = converter.m_doubleChars[g];
            SetCell(row[p], pair[0], cell.leftState);
            SetCell(row[p + 1], pair[1], cell.rightState);
            mask = &converter.m_doubleMasks[g];
        }
        if (converter.DrawsWhileConverting()) {
            DrawGlyphCells(converter.m_artRaster, converter.GetPalette(), band, p, cell.halfCells,
                           *mask, row + p);
        }
    }
}

int LineBytes(const std::vector<ChosenCell>& cells, const GlyphHalves& glyphs, const LineCode& code,
              const SequenceCosts& costs, bool resetAfter, int n) {
    return n + EncodeLine(PiecesOf(cells, glyphs, code), costs, resetAfter).codeBytes;
}

// The smallest weight, within a few percent, whose band fits the budget; the band of the
// heaviest weight when none does. Weights that fit photographs lie between about 0.5 and 200
// (score per byte), so the search starts in the middle of that range.
SearchResult SearchWithinBudget(const StateTables& tables, const ColorSet& colors,
                                const SequenceCosts& costs, const LineCode& code, bool resetAfter,
                                int n) {
    const auto search = [&](double weight) {
        return SearchWithWeight(tables, colors, costs, code, resetAfter, n, weight);
    };
    const auto fits = [&](const SearchResult& r) { return n + r.bytes <= code.maxLineBytes; };
    // Above the score of a whole band every byte counts more than any match: the fewest bytes.
    const double heaviest = 2.0 * (n + 1) * kFullCellWidth * kCellHeight * 256;
    constexpr double kStart = 16;
    constexpr double kStep = 4;
    constexpr double kPrecision = 1.25;
    constexpr double kLightest = 0.25;
    double light = 0;  // the largest weight known not to fit (0: none tried)
    double heavy = 0;  // the smallest weight known to fit (0: none found)
    SearchResult best;
    double weight = kStart;
    while (heavy == 0 || (light > 0 ? heavy > light * kPrecision : heavy > kLightest)) {
        SearchResult tried = search(weight);
        if (fits(tried)) {
            heavy = weight;
            best = std::move(tried);
        } else {
            light = weight;
            if (weight >= heaviest) return tried;  // no weight fits
        }
        if (heavy == 0) {
            weight = std::min(weight * kStep * kStep, heaviest);
        } else if (light == 0) {
            weight = heavy / kStep;
        } else {
            weight = std::sqrt(light * heavy);
        }
    }
    return best;
}

// The colours the band's best characters use anywhere (white on black too, the cheapest state),
// among which the budget's search chooses: a colour that no character of the band prefers seldom
// saves bytes, and leaving such colours out makes the search several times faster.
ColorSet ColorsOfBand(const CConverter& converter, const BandCandidates& standard,
                      const StateTables* tables, const LineCode& code, int n) {
    std::uint16_t foregrounds = 1 << ForegroundOf(kDefaultState);
    std::uint8_t backgrounds = 1 << BackgroundOf(kDefaultState);
    const auto add = [&](int state) {
        foregrounds |= static_cast<std::uint16_t>(1 << ForegroundOf(state));
        backgrounds |= static_cast<std::uint8_t>(1 << BackgroundOf(state));
    };
    const auto addCell = [&](const CharCell& c) { add(StateOf(c.m_fg + 8 * c.m_bright, c.m_bg)); };
    // The line that needs the fewest codes stays possible: the widest art refused as too wide
    // is the one that would not fit even so.
    add(CheapestState(SequenceCosts(code.escapeBytes), converter.m_colorEnabled));
    for (int i = 0; i < n; ++i) {
        addCell(standard.singleCell[static_cast<std::size_t>(i)]);
        if (i + 1 >= n || converter.m_doubleCount == 0) continue;
        addCell(standard.doubleCell[static_cast<std::size_t>(i)][0]);
        if (!code.twoColor || tables == nullptr) continue;
        const TwoColorChoice& c = tables->twoColor[static_cast<std::size_t>(i)];
        if (c.glyph < 0) continue;
        add(c.leftState);
        add(c.rightState);
    }
    return ColorSet(converter, foregrounds, backgrounds);
}

}  // namespace

BandOutcome ConvertBoardBand(CConverter& converter, const LineCode& code, const GlyphHalves& glyphs,
                             int band, const BandCandidates& standard, const int* standardPath,
                             int n) {
    const SequenceCosts costs(code.escapeBytes);
    const bool resetAfter = code.resetEachLine || band + 1 == BandCount(converter.m_scaledHeight);
    const ColorSet colors(converter);
    try {
        std::unique_ptr<StateTables> tables;
        std::vector<ChosenCell> cells;
        if (code.twoColor) {
            tables = std::make_unique<StateTables>(n);
            FillTables(converter, glyphs, colors, {false, true}, band, n, *tables);
            const std::vector<int> path = PathWithTwoColor(standard, *tables, n);
            cells = StandardCells(standard, path.data(), n, tables.get());
        } else {
            cells = StandardCells(standard, standardPath, n, nullptr);
        }
        if (code.maxLineBytes > 0 &&
            LineBytes(cells, glyphs, code, costs, resetAfter, n) > code.maxLineBytes) {
            if (!tables) tables = std::make_unique<StateTables>(n);
            const ColorSet used = ColorsOfBand(converter, standard, tables.get(), code, n);
            FillTables(converter, glyphs, used, {true, false}, band, n, *tables);
            SearchResult searched = SearchWithinBudget(*tables, used, costs, code, resetAfter, n);
            if (n + searched.bytes > code.maxLineBytes) return BandOutcome::NoRoom;
            cells = std::move(searched.cells);
        }
        StoreCells(converter, band, cells);
    } catch (const std::bad_alloc&) {
        return BandOutcome::OutOfMemory;
    }
    return BandOutcome::Stored;
}

BoardBands::BoardBands(const CConverter& converter) : m_code(converter.GetLineCode()) {
    if (m_code.boardText) m_glyphs.emplace(converter);
}

void BoardBands::Convert(CConverter& converter, int band, const BandCandidates& standard,
                         const int* standardPath, int n) {
    const BandOutcome outcome =
        ConvertBoardBand(converter, m_code, *m_glyphs, band, standard, standardPath, n);
    if (outcome == BandOutcome::Stored) return;
    int expected = static_cast<int>(BandOutcome::Stored);
    m_outcome.compare_exchange_strong(expected, static_cast<int>(outcome));
}

bool BoardBands::LinesCanFit(const CConverter& converter, int n) const {
    if (!m_code.boardText || m_code.maxLineBytes <= 0 || n == 0) return true;
    const SequenceCosts costs(m_code.escapeBytes);
    return n + FewestCodeBytes(costs, converter.m_colorEnabled) <= m_code.maxLineBytes;
}

BandOutcome BoardBands::Outcome() const {
    return static_cast<BandOutcome>(m_outcome.load());
}

bool CConverter::RefuseBoardBands() {
    m_lineBudgetMissed = true;
    m_artHeight = m_artWidth = 0;
    return false;
}

bool CConverter::FinishBoardBands(const BoardBands& bands) {
    const BandOutcome outcome = bands.Outcome();
    m_lineBudgetMissed = outcome == BandOutcome::NoRoom;
    if (outcome == BandOutcome::Stored) return true;
    m_artHeight = m_artWidth = 0;
    return false;
}

}  // namespace glyphoria

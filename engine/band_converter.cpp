// Band conversion, the plain reference implementation: for every half-cell the best single and
// double glyph, the best segmentation of the band, then the chosen characters stored and drawn.
#include "engine/band_converter.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "engine/art_drawing.h"
#include "engine/band_diffusion.h"
#include "engine/band_search.h"
#include "engine/board_band.h"

namespace glyphoria {

void SetSingleCell(CharCell& cell, std::uint8_t ch, int fg, int bg) {
    cell.Set(static_cast<std::int8_t>(ch), fg % 8, bg, fg / 8, 0, 0);
}

void SetDoubleCells(std::array<CharCell, 2>& cells, const DoubleChar& pair, int fg, int bg) {
    cells[0].Set(static_cast<std::int8_t>(pair[0]), fg % 8, bg, fg / 8, 0, 0);
    cells[1].Set(static_cast<std::int8_t>(pair[1]), fg % 8, bg, fg / 8, 0, 0);
}

namespace {

// The best single (halfCells 1) or double (2) candidate at half-cell `position` of the band whose
// top pixel row is y, into the band's candidates.
void ScoreCandidate(const CConverter& converter, int y, int position, int halfCells,
                    BandCandidates& candidates) {
    const int x = kHalfCellWidth * position;
    int fg = 0, bg = 0, glyph = 0;
    if (halfCells == 1) {
        candidates.singleScore[position] = converter.BestGlyph(x, y, false, fg, bg, glyph);
        SetSingleCell(candidates.singleCell[position], converter.m_singleChars[glyph], fg, bg);
        candidates.singleGlyph[position] = glyph;
    } else {
        candidates.doubleScore[position] = converter.BestGlyph(x, y, true, fg, bg, glyph);
        SetDoubleCells(candidates.doubleCell[position], converter.m_doubleChars[glyph], fg, bg);
        candidates.doubleGlyph[position] = glyph;
    }
}

}  // namespace

void StoreAndDrawCell(CConverter& converter, int band, const BandCandidates& candidates,
                      int position, int halfCells) {
    CharCell* cells = converter.m_cellGrid.Row(band) + position;
    const int p = position;
    const GlyphMask* mask = nullptr;
    if (halfCells == 1) {
        cells[0] = candidates.singleCell[p];
        mask = &converter.m_singleMasks[candidates.singleGlyph[p]];
    } else {
        cells[0] = candidates.doubleCell[p][0];
        cells[1] = candidates.doubleCell[p][1];
        mask = &converter.m_doubleMasks[candidates.doubleGlyph[p]];
    }
    if (converter.DrawsWhileConverting()) {
        DrawGlyphCells(converter.m_artRaster, converter.GetPalette(), band, p, halfCells, *mask,
                       cells);
    }
}

void StoreAndDrawBand(CConverter& converter, int band, const BandCandidates& candidates,
                      const int* bestPath, int n) {
    for (int p = 0; p < n; p += bestPath[p]) {
        StoreAndDrawCell(converter, band, candidates, p, bestPath[p]);
    }
}

void ReportBandProgress(const CConverter& converter, int band, int bands) {
    char text[32];
    std::snprintf(text, sizeof text, "y:%d/%d", band + 1, bands);
    converter.ShowStatus(text);
}

bool CConverter::SizeArt(int bands, int halfCells) {
    m_artDrawn = DrawsWhileConverting();
    try {
        // Otherwise drawn only when asked for (DrawnArt).
        if (m_artDrawn) m_artRaster.Resize(kHalfCellWidth * halfCells, kCellHeight * bands);
        m_cellGrid.Resize(bands, halfCells);
    } catch (const std::bad_alloc&) {
        m_artHeight = m_artWidth = 0;
        return false;
    }
    m_artHeight = kCellHeight * bands;
    m_artWidth = kHalfCellWidth * halfCells;
    return true;
}

bool CConverter::ConvertBandsReference() {
    if (!PrepareArea()) return false;
    const int bands = BandCount(m_scaledHeight);
    const int n = HalfCellsPerBand(m_scaledWidth);
    if (!SizeArt(bands, n)) return false;
    std::unique_ptr<BandCandidates> working;
    std::vector<int> bestScore, curPath, bestPath;
    try {
        working = std::make_unique<BandCandidates>(n);
        bestScore.resize(static_cast<std::size_t>(n) + 1);
        curPath.resize(static_cast<std::size_t>(n));
        bestPath.resize(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
        m_artHeight = m_artWidth = 0;
        return false;
    }
    BandDiffusion diffusion(*this);
    const bool diffuse = m_dither.diffuse;
    if (diffuse && !diffusion.Start()) {
        m_artHeight = m_artWidth = 0;
        return false;
    }
    BandCandidates& candidates = *working;
    BoardBands board(*this);
    if (!board.LinesCanFit(*this, n)) return RefuseBoardBands();
    for (int band = 0; band < bands; ++band) {
        const int y = kCellHeight * band;
        for (int i = 0; i < n; ++i) {
            ScoreCandidate(*this, y, i, 1, candidates);
            if (i == n - 1) continue;
            if (m_doubleCount == 0) {
                candidates.doubleScore[i] = kScoreSentinel;
                continue;
            }
            ScoreCandidate(*this, y, i, 2, candidates);
        }
        bestScore[0] = 0;
        std::fill(bestScore.begin() + 1, bestScore.begin() + n + 1, kScoreSentinel);
        SegmentBand(curPath.data(), 0, bestPath.data(), bestScore.data(),
                    candidates.singleScore.data(), candidates.doubleScore.data(), n);
        if (board.Active()) {
            board.Convert(*this, band, candidates, bestPath.data(), n);
            if (diffuse) diffusion.CarryBelow(band);
        } else if (diffuse) {
            diffusion.ConvertAlong(band, bestPath.data(), n, candidates, [&](int p, int halfCells) {
                ScoreCandidate(*this, y, p, halfCells, candidates);
            });
        } else {
            StoreAndDrawBand(*this, band, candidates, bestPath.data(), n);
        }
        ReportBandProgress(*this, band, bands);
    }
    return FinishBoardBands(board);
}

}  // namespace glyphoria

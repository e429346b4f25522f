#include "engine/converter.h"

#include <algorithm>
#include <mutex>
#include <new>

#include "engine/art_drawing.h"
#include "engine/bmp_writer.h"
#include "engine/color_tables_cache.h"
#include "engine/fast_band_scheduler.h"

namespace glyphoria {

CConverter::CConverter() {
    m_colorTables = ColorTablesFor(m_palette, m_colorMatch, *m_pool, 1);  // the built-in ones
}

CConverter::~CConverter() {
    FreeCharset();
    FreeMasks();
}

void CConverter::SetSettings(double xRate, double yRate, int dx, int dy,
                             const int colorEnabled[16]) {
    m_xRate = xRate;
    m_yRate = yRate;
    m_dx = dx;
    m_dy = dy;
    for (int i = 0; i < 16; ++i) m_colorEnabled[i] = colorEnabled[i];
}

void CConverter::SetColorMatch(ColorMatch match) {
    m_colorTables = ColorTablesFor(m_palette, match, *m_pool, WorkerCount());
    m_colorMatch = match;
}

void CConverter::SetPalette(const Palette& palette) {
    m_colorTables = ColorTablesFor(palette, m_colorMatch, *m_pool, WorkerCount());
    m_palette = palette;
}

bool CConverter::ConvertBands() {
    if (m_singleCount == 0) ParseCharset("");  // no character set yet: the space alone
    m_lineBudgetMissed = false;
    return m_bandEngine == BandEngine::Fast ? ConvertBandsFast() : ConvertBandsReference();
}

void CConverter::SetAreaStrength(double strength) {
    m_areaStrength = strength > 0 ? std::min(strength, ConversionSettings::kMaxAreaColour) : 0;
}

bool CConverter::PrepareArea() {
    if (m_areaTerm.Prepare(GetPalette(), m_areaStrength)) return true;
    m_artHeight = m_artWidth = 0;
    return false;
}

int CConverter::WorkerCount() const {
    return m_workerCount > 0 ? m_workerCount : m_pool->Budget();
}

bool CConverter::Run(const std::string& ansPath, const std::string& bmpPath) {
    if (!Scale() || !ConvertBands()) return false;
    try {
        const PixelRaster& art = DrawnArt();
        if (!WriteBmp(bmpPath, m_artWidth, m_artHeight, art, art.Width())) return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return WriteAnsi(ansPath);
}

const PixelRaster& CConverter::DrawnArt() const {
    const std::lock_guard<std::mutex> drawing(m_drawingArt);
    if (m_artDrawn) return m_artRaster;
    PixelRaster& art = m_artRaster;
    art.Resize(m_artWidth, m_artHeight);
    // An emptied art (a failed conversion) keeps the cells of an earlier one: nothing to draw.
    const bool cellsFit = m_cellGrid.Bands() * kCellHeight == m_artHeight &&
                          m_cellGrid.CellsPerRow() * kHalfCellWidth == m_artWidth;
    if (cellsFit) {
        const std::size_t bytes = art.RowBytes() * static_cast<std::size_t>(art.Height());
        DrawAllCells(*this, m_cellGrid, m_palette, art, ThreadsForRaster(bytes, WorkerCount()));
    }
    m_artDrawn = true;
    return m_artRaster;
}

ColorChoice CheckColorChoice(const std::array<int, 16>& colorEnabled) {
    int total = 0;
    int backgrounds = 0;
    for (int k = 0; k < 16; ++k) {
        if (colorEnabled[k] == 0) continue;
        ++total;
        if (k < 8) ++backgrounds;
    }
    if (total < 2) return ColorChoice::TooFewColors;
    return backgrounds < 1 ? ColorChoice::NoBackground : ColorChoice::Usable;
}

}  // namespace glyphoria

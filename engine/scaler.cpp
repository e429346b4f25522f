// Scaling and offset: every output pixel copies the one source pixel it falls on.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "engine/converter.h"
#include "engine/fast_band_scheduler.h"

namespace glyphoria {

namespace {

// trunc((size + offset) x rate), computed without overflow, then clamped to the raster's limit.
// Values below the range of int become its minimum: such a picture has no rows anyway.
int ScaledSize(int size, int offset, double rate, int limit) {
    const double product = static_cast<double>(std::int64_t{size} + offset) * rate;
    if (std::isnan(product)) return 0;
    if (product >= limit) return limit;
    if (product <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(product);  // truncates toward zero
}

// trunc(i / rate - offset), clamped into 0 .. size - 1 (upper clamp first).
int SourceIndex(int i, double rate, int offset, int size) {
    const double position = i / rate - offset;
    if (std::isnan(position) || position >= size) return size - 1 < 0 ? 0 : size - 1;
    if (position <= -1.0) return 0;
    return static_cast<int>(position);
}

}  // namespace

void CConverter::SetScaleLimit(int width, int height) {
    m_maxScaledWidth = std::max(width, 0);
    m_maxScaledHeight = std::max(height, 0);
}

bool CConverter::Scale() {
    m_scaledHeight = ScaledSize(m_srcHeight, m_dy, m_yRate, m_maxScaledHeight);
    m_scaledWidth = ScaledSize(m_srcWidth, m_dx, m_xRate, m_maxScaledWidth);
    // Only whole cells count: the pixels beyond the last whole cell are never converted anyway.
    const auto cutsCells = [](int unlimited, int limit, int cell) {
        return unlimited > limit && unlimited / cell > limit / cell;
    };
    m_scaleLimited =
        cutsCells(ScaledSize(m_srcHeight, m_dy, m_yRate, INT_MAX), m_maxScaledHeight,
                  kCellHeight) ||
        cutsCells(ScaledSize(m_srcWidth, m_dx, m_xRate, INT_MAX), m_maxScaledWidth, kHalfCellWidth);
    std::vector<int> columns;
    try {
        m_scaledRaster.Resize(m_scaledWidth, m_scaledHeight);
        columns.resize(static_cast<std::size_t>(std::max(m_scaledWidth, 0)));
    } catch (const std::bad_alloc&) {
        m_scaledWidth = m_scaledHeight = 0;
        return false;
    }
    if (m_scaledWidth <= 0 || m_scaledHeight <= 0) return true;  // no pixel to fill
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(m_scaledWidth);
    // Sizes set by hand may claim more than the loaded raster holds: its last row and column
    // stand for the rest, and a raster without pixels gives black.
    const int lastColumn = m_srcRaster.Width() - 1;
    const int lastRow = m_srcRaster.Height() - 1;
    if (lastColumn < 0 || lastRow < 0) {
        std::fill(m_scaledRaster.bytes.begin(), m_scaledRaster.bytes.end(), 0);
        return true;
    }
    // Every row takes its pixels from the same source columns: work them out once.
    bool columnsInPlace = true;  // output column j copies source column j
    for (int j = 0; j < m_scaledWidth; ++j) {
        const int column = std::min(SourceIndex(j, m_xRate, m_dx, m_srcWidth), lastColumn);
        columns[static_cast<std::size_t>(j)] = column;
        columnsInPlace = columnsInPlace && column == j;
    }
    const auto copyRows = [&](int first, int end) {
        int previousSourceRow = -1;
        for (int i = first; i < end; ++i) {
            const int r = std::min(SourceIndex(i, m_yRate, m_dy, m_srcHeight), lastRow);
            std::uint8_t* target = m_scaledRaster.Row(i);
            if (r == previousSourceRow) {
                // An enlarged picture repeats source rows: the row above is already this one.
                std::memcpy(target, m_scaledRaster.Row(i - 1), rowBytes);
            } else if (columnsInPlace) {
                std::memcpy(target, m_srcRaster.Pixel(r, 0), rowBytes);
            } else {
                for (int j = 0; j < m_scaledWidth; ++j) {
                    std::memcpy(target + 3 * j,
                                m_srcRaster.Pixel(r, columns[static_cast<std::size_t>(j)]), 3);
                }
            }
            previousSourceRow = r;
        }
    };
    // Stripes of rows on several threads for a large picture, whose fresh pages the system
    // zeroes on first touch: the threads share that too.
    constexpr int kStripeRows = 64;
    const int stripes = (m_scaledHeight + kStripeRows - 1) / kStripeRows;
    const int workers =
        ThreadsForRaster(rowBytes * static_cast<std::size_t>(m_scaledHeight), WorkerCount());
    RunBandsInOrder(
        Pool(), stripes, workers,
        [&](int stripe, int /*worker*/) {
            copyRows(stripe * kStripeRows, std::min(m_scaledHeight, (stripe + 1) * kStripeRows));
        },
        [](int /*stripe*/) {});
    return true;
}

}  // namespace glyphoria

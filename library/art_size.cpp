#include "library/art_size.h"

#include <algorithm>
#include <limits>

#include "engine/converter.h"

namespace glyphoria {

namespace {

// The rate that scales `size` pixels to the middle of the `cells` x `cellSize` pixel range that
// truncates to exactly `cells` cells: half a cell of margin either way for rounding.
double RateForCells(int size, int cells, int cellSize) {
    return (static_cast<double>(cells) * cellSize + cellSize / 2.0) / size;
}

}  // namespace

ScaleRates RatesForArtSize(int pictureWidth, int pictureHeight, const ArtSizeRequest& request) {
    double rate = std::numeric_limits<double>::infinity();
    if (request.columns > 0 && pictureWidth > 0) {
        rate = std::min(rate, RateForCells(pictureWidth, request.columns / 2, 2 * kHalfCellWidth));
    }
    if (request.rows > 0 && pictureHeight > 0) {
        rate = std::min(rate, RateForCells(pictureHeight, request.rows, kCellHeight));
    }
    if (rate == std::numeric_limits<double>::infinity()) return {};
    return {rate, rate};
}

}  // namespace glyphoria

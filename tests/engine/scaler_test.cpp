/*
 * Checks which source pixel each scaled pixel is taken from. The tests paint a raster whose pixels
 * hold their own row and column, run Scale, and decode the output to get the source position back.
 * The raster is filled directly rather than loaded from a file, so each test also sets m_srcWidth
 * and m_srcHeight by hand before scaling. One table fixes output sizes and leading pixels for
 * ordinary and extreme settings, and another compares whole pictures with a separately written
 * formula. The remaining tests cover the largest raster and sizes that disagree with the raster.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "engine/converter.h"

namespace glyphoria {

namespace {

// Loads a picture of width x height whose pixel (r, c) encodes its own coordinates.
void PaintCoordinates(CConverter& converter, int width, int height) {
    converter.m_srcRaster.Resize(width, height);
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            std::uint8_t* p = converter.m_srcRaster.Pixel(r, c);
            // The row keeps only its low eight bits, so row 300 reads back as 44. The column gets
            // two bytes, because pictures are up to 800 wide: 700 is stored as 188 and 2.
            p[0] = static_cast<std::uint8_t>(r);
            p[1] = static_cast<std::uint8_t>(c);
            p[2] = static_cast<std::uint8_t>(c >> 8);
        }
    }
}

// Gives the source row modulo 256; for taller pictures the expected row must be masked the same
// way.
int SourceRowOf(const CConverter& converter, int i, int j) {
    return converter.m_scaledRaster.Pixel(i, j)[0];
}
// Joins the two column bytes again: 188 | 2 << 8 is 700.
int SourceColumnOf(const CConverter& converter, int i, int j) {
    return converter.m_scaledRaster.Pixel(i, j)[1] | converter.m_scaledRaster.Pixel(i, j)[2] << 8;
}

// The expected sizes can be zero or negative. The lists must then stay empty, because each entry
// reads a pixel of the output.
struct ScaleCase {
    const char* name;
    int srcWidth, srcHeight;
    double xRate, yRate;
    int dx, dy;
    int expectedWidth, expectedHeight;
    std::vector<int> firstRows;     // source rows of output rows 0, 1, ... (column 0)
    std::vector<int> firstColumns;  // source columns of output columns 0, 1, ... (row 0)
};

TEST(Scaler, RatesOffsetsAndClamps) {
    // Only the first two entries are nonzero, whatever the name says.
    const int kAllEnabled[16] = {1, 1};
    // A size is (source size + offset) * rate, truncated and capped at 800 by 600: 333 * 1.5 =
    // 499.5 gives 499, and 500 * 2 gives 600. Negative results are kept, as 10 - 25 = -15 shows,
    // and one below the range of int stops at INT_MIN. At rate 1.5 the output columns 0 to 4 fall
    // at 0, 0.67, 1.33, 2 and 2.67, so they read columns 0, 0, 1, 2, 2.
    const ScaleCase cases[] = {
        {"identity", 20, 10, 1, 1, 0, 0, 20, 10, {0, 1, 2, 3}, {0, 1, 2, 3}},
        {"half-height", 5, 100, 1, 0.5, 0, 0, 5, 50, {0, 2, 4, 6}, {0, 1}},
        {"one-and-half-width", 333, 2, 1.5, 1, 0, 0, 499, 2, {0, 1}, {0, 0, 1, 2, 2}},
        {"double-width-clamped", 800, 1, 2, 1, 0, 0, 800, 1, {0}, {0, 0, 1, 1, 2}},
        {"dy-10", 4, 30, 1, 1, 0, 10, 4, 40, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {0}},
        {"dy-minus-10", 4, 30, 1, 1, 0, -10, 4, 20, {10, 11, 12}, {0}},
        {"dx-minus-3", 10, 2, 1, 1, -3, 0, 7, 2, {0}, {3, 4, 5}},
        {"height-clamped", 3, 500, 1, 2, 0, 0, 3, 600, {0, 0, 1}, {0}},
        {"zero-rate", 10, 10, 0, 1, 0, 0, 0, 10, {}, {}},
        {"negative-rate", 10, 10, 1, -1, 0, 0, 10, -10, {}, {}},
        {"dy-below-height", 10, 10, 1, 1, 0, -25, 10, -15, {}, {}},
        {"huge-offset", 10, 10, 1, 1, INT_MAX, 0, 800, 10, {0}, {0, 0, 0}},
        {"huge-negative-offset", 10, 10, 1, 1, INT_MIN, 0, INT_MIN + 10, 10, {}, {}},
        {"negative-overflow", 10, 10, 2, 1, INT_MIN, 0, INT_MIN, 10, {}, {}},
        {"huge-rate", 10, 10, 1e300, 1, 0, 0, 800, 10, {0}, {0, 0, 0}},
        {"offset-times-rate", 10, 10, 1, 3.0, 0, INT_MAX, 10, 600, {0, 0}, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CConverter converter;
        PaintCoordinates(converter, c.srcWidth, c.srcHeight);
        converter.SetSettings(c.xRate, c.yRate, c.dx, c.dy, kAllEnabled);
        converter.m_srcWidth = c.srcWidth;
        converter.m_srcHeight = c.srcHeight;
        // Scale reports success even where the resulting size is zero or negative.
        EXPECT_TRUE(converter.Scale());
        EXPECT_EQ(converter.m_scaledWidth, c.expectedWidth);
        EXPECT_EQ(converter.m_scaledHeight, c.expectedHeight);
        for (std::size_t i = 0; i < c.firstRows.size(); ++i) {
            EXPECT_EQ(SourceRowOf(converter, static_cast<int>(i), 0), c.firstRows[i])
                << "row " << i;
        }
        for (std::size_t j = 0; j < c.firstColumns.size(); ++j) {
            EXPECT_EQ(SourceColumnOf(converter, 0, static_cast<int>(j)), c.firstColumns[j])
                << "col " << j;
        }
    }
}

// The source index of output index i: trunc(i / rate - offset), clamped into the picture.
int ExpectedSource(int i, double rate, int offset, int size) {
    // With rate 2.5 and no offset, output index 4 lies at 1.6 and reads source index 1.
    const double position = i / rate - offset;
    // The comparison is made before the cast, so a position too large for an int is never
    // converted.
    if (position >= size) return size - 1;
    // The cast truncates toward zero, so positions between -1 and 0 also give 0. With rate 1.7 and
    // offset 3, index 4 lies at about -0.65 and reads row 0.
    return position <= -1.0 ? 0 : static_cast<int>(position);
}

// Every output pixel, not only the first row and column: enlarged pictures (rows repeated),
// shrunk ones, and rows copied column for column with and without offsets.
TEST(Scaler, EveryPixelComesFromItsSourcePixel) {
    const int kEnabled[16] = {1};
    struct WholeCase {
        const char* name;
        int srcWidth, srcHeight;
        double xRate, yRate;
        int dx, dy;
    };
    const WholeCase cases[] = {
        {"enlarged", 97, 61, 3.0, 2.5, 0, 0},    {"shrunk", 640, 480, 0.37, 0.61, 0, 0},
        {"rows-only", 300, 200, 1.0, 1.7, 0, 3}, {"shifted-columns", 300, 200, 1.0, 1.0, 5, -4},
        {"mixed", 211, 307, 1.3, 0.8, -7, 11},
    };
    for (const auto& c : cases) {
        CConverter converter;
        PaintCoordinates(converter, c.srcWidth, c.srcHeight);
        converter.SetSettings(c.xRate, c.yRate, c.dx, c.dy, kEnabled);
        converter.m_srcWidth = c.srcWidth;
        converter.m_srcHeight = c.srcHeight;
        converter.Scale();
        // Without this check an empty output would skip the loops and pass with no wrong pixels.
        ASSERT_GT(converter.m_scaledWidth, 0) << c.name;
        // Mismatches are counted, so a broken scaler gives one failure per case instead of one per
        // pixel.
        int wrong = 0;
        for (int i = 0; i < converter.m_scaledHeight; ++i) {
            for (int j = 0; j < converter.m_scaledWidth; ++j) {
                const int row = ExpectedSource(i, c.yRate, c.dy, c.srcHeight);
                const int column = ExpectedSource(j, c.xRate, c.dx, c.srcWidth);
                // Only the row is masked, since source pictures here have up to 480 rows but the
                // raster holds one byte of the row number.
                wrong += SourceRowOf(converter, i, j) == (row & 0xFF) &&
                                 SourceColumnOf(converter, i, j) == column
                             ? 0
                             : 1;
            }
        }
        EXPECT_EQ(wrong, 0) << c.name;
    }
}

// 800 by 600 is exactly the largest output, so nothing is cut off and the two rasters must agree
// byte for byte.
TEST(Scaler, ScalesTheWholePictureIntoTheRasterLimits) {
    const int kEnabled[16] = {1};
    CConverter converter;
    PaintCoordinates(converter, 800, 600);
    converter.SetSettings(1.0, 1.0, 0, 0, kEnabled);
    converter.m_srcWidth = 800;
    converter.m_srcHeight = 600;
    converter.Scale();
    EXPECT_TRUE(converter.m_scaledRaster.bytes == converter.m_srcRaster.bytes);
}

// The raster has one row while the height is set to 0. The offset alone makes (0 + 5) * 1 = 5
// output rows, whose positions -5 to -1 all clamp to row 0.
TEST(Scaler, PictureWithoutRowsRepeatsRowZero) {
    const int kEnabled[16] = {1};
    CConverter converter;
    PaintCoordinates(converter, 3, 1);
    converter.SetSettings(1.0, 1.0, 0, 5, kEnabled);
    converter.m_srcWidth = 3;
    converter.m_srcHeight = 0;
    converter.Scale();
    EXPECT_EQ(converter.m_scaledHeight, 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(SourceRowOf(converter, i, 2), 0);
    EXPECT_EQ(SourceColumnOf(converter, 4, 2), 2);
}

}  // namespace

// Sizes set by hand beyond what the loaded raster holds (none loaded, or a picture without
// columns widened by an offset) scale without reading outside it: black where it has no pixel,
// its edge pixels beyond its edge.
TEST(Scaler, SizesBeyondTheLoadedRasterStayInsideIt) {
    const int kEnabled[16] = {1};
    // The raster's real size and the size claimed for it are set separately. In the last case a 3
    // by 2 raster is claimed to be 9 by 6, so output pixel (5, 8) must come from row 1, column 2.
    struct {
        const char* name;
        int rasterWidth, rasterHeight, srcWidth, srcHeight, dx;
        int expectedWidth, expectedHeight;
    } cases[] = {
        {"nothing loaded, widened by an offset", 0, 0, 0, 5, 10, 10, 5},
        {"no scaled columns, some rows", 4, 4, 0, 4, 0, 0, 4},
        {"claimed larger than the raster", 3, 2, 9, 6, 0, 9, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CConverter converter;
        PaintCoordinates(converter, c.rasterWidth, c.rasterHeight);
        converter.SetSettings(1.0, 1.0, c.dx, 0, kEnabled);
        converter.m_srcWidth = c.srcWidth;
        converter.m_srcHeight = c.srcHeight;
        ASSERT_TRUE(converter.Scale());
        EXPECT_EQ(converter.m_scaledWidth, c.expectedWidth);
        EXPECT_EQ(converter.m_scaledHeight, c.expectedHeight);
        // With no columns there is no last pixel to read.
        if (c.expectedWidth == 0) continue;
        const int lastColumn = c.expectedWidth - 1, lastRow = c.expectedHeight - 1;
        const bool loaded = c.rasterWidth > 0;
        // A black pixel decodes as row 0, column 0, which is what an empty raster must give.
        EXPECT_EQ(SourceRowOf(converter, lastRow, lastColumn), loaded ? c.rasterHeight - 1 : 0);
        EXPECT_EQ(SourceColumnOf(converter, lastRow, lastColumn), loaded ? c.rasterWidth - 1 : 0);
    }
}

}  // namespace glyphoria

// Conversions at the edges of the settings: offsets anywhere in the 32-bit range, rates of 0,
// below 0, above 100, NaN and infinity, and scaled sizes from negative through 0 to 13. Both band
// engines must finish with one CR LF line per band, no characters where a band has no
// half-cell, and a picture file whose headers carry the art's sizes.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/bmp_writer.h"
#include "engine/byte_order.h"
#include "engine/converter.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/conversion_fixture.h"
#include "tests/support/scoped_status_sink.h"

namespace glyphoria {

namespace {

// NaN compares false with every number, so range checks alone may not catch it. The cases below
// expect it to give no cells in its direction, just as a rate of 0 does.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Reads four bytes with the lowest first, so 0E 00 00 00 gives 14. The index is not checked here:
// the caller must know that at + 4 bytes exist.
std::uint32_t Le32At(const std::vector<std::uint8_t>& b, std::size_t at) {
    return ReadLe32(b.data() + at);
}

// Fills the source raster directly, so no picture file is loaded. The casts keep only the low
// eight bits, so large pictures wrap: row 599, column 799 gives 2596, stored as 36. The three
// channels follow different formulas, so a shifted or swapped pixel can change the output.
void PaintSource(CConverter& converter, int width, int height) {
    converter.m_srcRaster.Resize(width, height);
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            std::uint8_t* pixel = converter.m_srcRaster.Pixel(r, c);
            pixel[0] = static_cast<std::uint8_t>(r * 3 + c);
            pixel[1] = static_cast<std::uint8_t>(c * 7);
            pixel[2] = static_cast<std::uint8_t>(r * c);
        }
    }
}

struct EdgeCase {
    // Not owned: the text must outlive the case.
    const char* name;
    int srcWidth, srcHeight;
    double xRate, yRate;
    int dx, dy;
    // Whole 14-pixel cells only: a scaled width of 21 gives 14, and 800 gives 798.
    int artWidth;  // expected
    // Number of 14-pixel rows of cells, so the art height is 14 times this.
    int bands;     // expected
};

struct Converted {
    bool ran = false;
    int artWidth = 0, artHeight = 0, progressTexts = 0;
    std::string ans;
    std::vector<std::uint8_t> bmp;
};

int g_progressTexts = 0;

// Applies the case's settings and runs one engine, then copies the results out. Both engines write
// to the same two file names, so the bytes must be read back before the next call replaces them.
Converted Convert(CConverter& converter, const EdgeCase& c, BandEngine engine) {
    converter.m_srcWidth = c.srcWidth;
    converter.m_srcHeight = c.srcHeight;
    converter.m_xRate = c.xRate;
    converter.m_yRate = c.yRate;
    converter.m_dx = c.dx;
    converter.m_dy = c.dy;
    converter.SetBandEngine(engine);
    // Both files start with stale text, so a run that fails to replace them cannot pass for an
    // empty or correct result.
    const std::string ans = WriteTempFile("edge.ans", {'o', 'l', 'd'});
    const std::string bmp = WriteTempFile("edge.bmp", {'o', 'l', 'd'});
    // The counter is shared by all runs and must restart at 0, or the second engine's count would
    // include the first's.
    g_progressTexts = 0;
    Converted out;
    {
        const ScopedStatusSink counting(converter, [](const char*) { ++g_progressTexts; });
        out.ran = converter.Run(ans, bmp);
    }
    out.artWidth = converter.m_artWidth;
    out.artHeight = converter.m_artHeight;
    out.progressTexts = g_progressTexts;
    const auto ansBytes = ReadFileBytes(ans);
    out.ans.assign(ansBytes.begin(), ansBytes.end());
    out.bmp = ReadFileBytes(bmp);
    return out;
}

std::size_t CountLines(const std::string& text) {
    std::size_t lines = 0;
    // Stepping by 2 passes over the whole pair just found. Text after the last CR LF is not
    // counted as a line.
    for (std::size_t at = text.find("\r\n"); at != std::string::npos;
         at = text.find("\r\n", at + 2)) {
        ++lines;
    }
    return lines;
}

// The structure both engines must give: the art sizes, one line per band (bare CR LF when a
// band has no half-cell), and a picture file whose size and headers agree with the art.
void ExpectStructure(const EdgeCase& c, const Converted& out, const char* engine) {
    SCOPED_TRACE(std::string(c.name) + ", " + engine);
    ASSERT_TRUE(out.ran);
    EXPECT_EQ(out.artWidth, c.artWidth);
    EXPECT_EQ(out.artHeight, kCellHeight * c.bands);
    EXPECT_EQ(out.progressTexts, c.bands);
    EXPECT_EQ(CountLines(out.ans), static_cast<std::size_t>(c.bands));
    std::string bareLines;
    for (int band = 0; band < c.bands; ++band) bareLines += "\r\n";
    // Counting line ends would not notice extra text between them, so with no half-cells the whole
    // file is compared: two bands must give exactly four bytes.
    if (c.artWidth == 0) {
        EXPECT_EQ(out.ans, bareLines);
    }
    // BMP rows are padded to a multiple of four bytes. Art 14 wide with 2 bands has rows of 44
    // bytes, not 42, so 44 * 28 = 1232 pixel bytes and a file of 1286.
    const std::size_t pixelBytes = c.artWidth == 0
                                       ? 0
                                       : static_cast<std::size_t>(BmpRowLength24(c.artWidth)) *
                                             static_cast<std::size_t>(kCellHeight * c.bands);
    // The 54 bytes are the 14-byte file header and the 40-byte info header. This check has to stop
    // the function on failure, because the reads below need those bytes to exist.
    ASSERT_EQ(out.bmp.size(), 54u + pixelBytes);
    // In a BMP file, offset 2 holds the file size, 18 the width and 22 the height.
    EXPECT_EQ(Le32At(out.bmp, 2), out.bmp.size());
    EXPECT_EQ(Le32At(out.bmp, 18), static_cast<std::uint32_t>(c.artWidth));
    EXPECT_EQ(Le32At(out.bmp, 22), static_cast<std::uint32_t>(kCellHeight * c.bands));
}

// One converter serves both runs, so the fast engine starts with whatever the reference run left
// in it. Each result is first checked against the case's own numbers, since two engines sharing
// the same mistake would still agree.
void ExpectBothEnginesAgree(const EdgeCase& c) {
    CConverter converter;
    Prepare(converter, {0, 9, 15}, "#\xA8\x80");
    PaintSource(converter, c.srcWidth, c.srcHeight);
    const Converted reference = Convert(converter, c, BandEngine::Reference);
    ExpectStructure(c, reference, "reference engine");
    const Converted fast = Convert(converter, c, BandEngine::Fast);
    ExpectStructure(c, fast, "fast engine");
    EXPECT_EQ(fast.ans, reference.ans) << c.name;
    EXPECT_EQ(fast.bmp, reference.bmp) << c.name;
}

TEST(FarOffsets, EveryOffsetAndRateGivesAWellFormedResult) {
    // The expected sizes follow from adding the offset to the source size before multiplying by
    // the rate. With a rate of 1e-300 even INT_MAX leaves less than one cell, and an infinite rate
    // on 30 - 30 is 0 times infinity, which is NaN and gives 0. The sum can pass the int range, as
    // 800 + INT_MAX does.
    const EdgeCase cases[] = {
        // name, source size, rates, offsets, art width, bands
        {"dx -1000000", 800, 600, 1.0, 1.0, -1000000, 0, 0, 42},
        {"dx INT_MIN", 800, 600, 1.0, 1.0, INT_MIN, 0, 0, 42},
        {"dx INT_MIN, rate 100", 800, 600, 100.0, 1.0, INT_MIN, 0, 0, 42},
        {"dx INT_MAX", 800, 600, 1.0, 1.0, INT_MAX, 0, 798, 42},
        {"dy INT_MIN", 800, 600, 1.0, 1.0, 0, INT_MIN, 798, 0},
        {"dy INT_MAX, rate 0.5", 800, 600, 1.0, 0.5, 0, INT_MAX, 798, 42},
        {"both INT_MIN", 800, 600, 1.0, 1.0, INT_MIN, INT_MIN, 0, 0},
        {"scaled width -14", 70, 28, 1.0, 1.0, -84, 0, 0, 2},
        {"scaled width -13", 70, 28, 1.0, 1.0, -83, 0, 0, 2},
        {"scaled width -1", 70, 28, 1.0, 1.0, -71, 0, 0, 2},
        {"scaled width 13", 70, 28, 1.0, 1.0, -57, 0, 0, 2},
        {"scaled width 14", 70, 28, 1.0, 1.0, -56, 0, 14, 2},
        {"scaled width 21", 70, 28, 1.0, 1.0, -49, 0, 14, 2},
        {"scaled height -14", 28, 70, 1.0, 1.0, 0, -84, 28, 0},
        {"x-rate 0.1", 100, 28, 0.1, 1.0, 0, 0, 0, 2},
        {"y-rate 0.25", 28, 40, 1.0, 0.25, 0, 0, 28, 0},
        {"x-rate 0", 100, 28, 0.0, 1.0, 0, 0, 0, 2},
        {"negative x-rate", 800, 600, -1.0, 1.0, 0, 0, 0, 42},
        {"negative y-rate", 800, 600, 1.0, -2.5, 0, 0, 798, 0},
        {"x-rate 1000", 20, 14, 1000.0, 1.0, 0, 0, 798, 1},
        {"x-rate NaN", 100, 28, kNaN, 1.0, 0, 0, 0, 2},
        {"y-rate NaN", 28, 100, 1.0, kNaN, 0, 0, 28, 0},
        {"x-rate infinite", 30, 14, kInfinity, 1.0, 0, 0, 798, 1},
        {"x-rate infinite, dx cancels the width", 30, 14, kInfinity, 1.0, -30, 0, 0, 1},
        {"x-rate -infinite", 30, 14, -kInfinity, 1.0, 0, 0, 0, 1},
        {"tiny rate, huge offset", 800, 600, 1e-300, 1.0, INT_MAX, 0, 0, 42},
    };
    for (const EdgeCase& c : cases) ExpectBothEnginesAgree(c);
}

// Scaled sizes of 0 to 13 in one direction: no character in that direction, and the picture
// file's headers still carry the other size.
TEST(FarOffsets, ScaledSizesUnderOneCellKeepTheOtherSizeInTheHeaders) {
    for (int size = 0; size < kCellHeight; ++size) {
        const std::string name = "size " + std::to_string(size);
        // The source is 28 high, so an offset of size - 28 leaves exactly size: for 5, 28 - 23 =
        // 5. The case borrows the characters of name, which lives until the end of this loop pass.
        const EdgeCase shortPicture = {name.c_str(), 28, 28, 1.0, 1.0, 0, size - 28, 28, 0};
        ExpectBothEnginesAgree(shortPicture);
        // The same sizes across the width: the height stays 28, so two bands remain, each an empty
        // line.
        const EdgeCase narrowPicture = {name.c_str(), 28, 28, 1.0, 1.0, size - 28, 0, 0, 2};
        ExpectBothEnginesAgree(narrowPicture);
    }
}

}  // namespace

}  // namespace glyphoria

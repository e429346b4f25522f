/*
 * Loads generated BMP files into a CConverter and checks that each is read pixel for pixel or
 * refused with the earlier picture intact. PatternFixture describes a well-formed file, the tests
 * change single fields of it, and Bytes() turns the result into a file. For good files,
 * ExpectedBgr gives the colour to find at each position. The refusal cases share one converter
 * that already holds a picture, so damage done by one refused file would show.
 */
#include "engine/bmp_reader.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/converter.h"
#include "tests/support/bmp_fixture.h"

namespace glyphoria {

namespace {

// Loads a fixture through the converter and checks every pixel against what the file holds.
void ExpectLoadsAsPicture(const BmpFixture& fixture, const std::string& name) {
    CConverter converter;
    ASSERT_TRUE(converter.LoadPicture(WriteTempFile(name, fixture.Bytes()))) << name;
    // A negative height in the header means that rows are stored top first; the loaded picture
    // reports the plain count, so -5 becomes 5 rows.
    const int rows = fixture.height < 0 ? -fixture.height : fixture.height;
    ASSERT_EQ(converter.m_srcWidth, fixture.width) << name;
    ASSERT_EQ(converter.m_srcHeight, rows) << name;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < fixture.width; ++c) {
            const auto expected = ExpectedBgr(fixture, r, c);
            ASSERT_EQ(0, std::memcmp(converter.m_srcRaster.Pixel(r, c), expected.data(), 3))
                << name << " pixel " << r << "," << c;
        }
    }
}

struct LoadCase {
    const char* name;
    int depth, width, height;
};

TEST(BmpReader, LoadsEveryDepthWithItsRowPadding) {
    // The widths sit around the padding rule: 33 one-bit pixels need 5 bytes, stored as 8, and 9
    // four-bit pixels use half of their last byte. At 24 bits, 799 pixels need 3 bytes of padding
    // and 800 need none.
    const LoadCase cases[] = {
        {"1bit-33wide", 1, 33, 3},     {"1bit-8wide", 1, 8, 2},         {"4bit-9wide", 4, 9, 3},
        {"4bit-1wide", 4, 1, 1},       {"8bit-5wide", 8, 5, 4},         {"24bit-1wide", 24, 1, 2},
        {"24bit-799wide", 24, 799, 2}, {"24bit-800x600", 24, 800, 600}, {"8bit-topdown", 8, 7, -5},
        {"24bit-topdown", 24, 3, -4},  {"1bit-topdown", 1, 9, -3},
    };
    for (const auto& c : cases)
        ExpectLoadsAsPicture(PatternFixture(c.depth, c.width, c.height), c.name);
}

TEST(BmpReader, BottomRowIsFirstInFile) {
    BmpFixture f = PatternFixture(8, 4, 3);
    // Fixture rows are listed top first while the file stores the bottom one first, so the row of
    // ones lands at 14 + 40 + 256 * 4 = 1078.
    f.pixels = {{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 1, 1, 1}};  // bottom row: index 1
    const auto bytes = f.Bytes();
    EXPECT_EQ(bytes[1078], 1);  // first stored byte after a full 256-entry palette
    ExpectLoadsAsPicture(f, "bottom-first");
}

TEST(BmpReader, PaletteIndex255ComesFromOffset1074) {
    BmpFixture f = PatternFixture(8, 2, 1);
    f.pixels = {{255, 0}};
    // Fixture colours are red, green, blue, but the file puts blue first, so 33 is the byte at 14
    // + 40 + 255 * 4 = 1074.
    f.palette[255] = {11, 22, 33};
    EXPECT_EQ(f.Bytes()[1074], 33);  // blue of entry 255
    ExpectLoadsAsPicture(f, "index255");
}

TEST(BmpReader, HonoursHeaderSizePaletteCountAndPixelOffset) {
    BmpFixture v5 = PatternFixture(8, 6, 3);
    // With a 124-byte header the palette starts at 14 + 124 = 138; a reader that assumed 54 would
    // take header bytes for colours.
    v5.infoSize = 124;
    ExpectLoadsAsPicture(v5, "v5-header");

    BmpFixture shortPalette = PatternFixture(4, 6, 3);
    shortPalette.colorsUsed = 3;  // indices 3..15 lie beyond the palette and read as black
    ExpectLoadsAsPicture(shortPalette, "clr-used-3");

    BmpFixture gap = PatternFixture(24, 5, 2);
    gap.offBits = 200;  // rows start well after the headers
    ExpectLoadsAsPicture(gap, "offbits-gap");

    BmpFixture tooManyColours = PatternFixture(1, 5, 2);
    // One bit can index only two colours, yet the header states 300. The rows start after room for
    // all of them, at 54 + 1200 = 1254, so the stated offset has to be followed.
    tooManyColours.colorsUsed = 300;
    tooManyColours.paletteEntries = 2;
    tooManyColours.offBits = 54 + 300 * 4;
    ExpectLoadsAsPicture(tooManyColours, "clr-used-300");

    BmpFixture lastRowUnpadded = PatternFixture(24, 5, 3);
    // Each row has 15 bytes of pixels and one of padding. The file may end after the last pixel,
    // without that final byte.
    lastRowUnpadded.padLastRow = false;
    ExpectLoadsAsPicture(lastRowUnpadded, "unpadded-last-row");
}

struct RefusedCase {
    const char* name;
    BmpFixture fixture;
    std::size_t truncateTo;  // 0: keep the whole file
};

// The fixture is taken by value, so changing it leaves the caller's base as it was for the next
// case.
BmpFixture With(BmpFixture f, void (*change)(BmpFixture&)) {
    change(f);
    return f;
}

TEST(BmpReader, RefusesBrokenFilesAndKeepsThePreviousPicture) {
    const BmpFixture base = PatternFixture(24, 10, 8);
    // The size cases go one past 800 or 600. The cuts fall inside the headers (50 of 54 bytes),
    // inside the palette (100 of 1024) and inside the rows (210 bytes where 8 rows of 32 are due).
    const RefusedCase cases[] = {
        {"too-wide", PatternFixture(24, 801, 1), 0},
        {"too-high", PatternFixture(8, 1, 601), 0},
        {"too-high-topdown", PatternFixture(8, 1, -601), 0},
        {"rle8", With(PatternFixture(8, 4, 4), [](BmpFixture& f) { f.compression = 1; }), 0},
        {"bitfields", With(base, [](BmpFixture& f) { f.compression = 3; }), 0},
        {"16bit", With(base, [](BmpFixture& f) { f.depth = 16; }), 0},
        {"32bit", With(base, [](BmpFixture& f) { f.depth = 32; }), 0},
        {"core-header", With(base, [](BmpFixture& f) { f.infoSize = 12; }), 0},
        {"header-39", With(base, [](BmpFixture& f) { f.infoSize = 39; }), 0},
        {"width-0", With(base, [](BmpFixture& f) { f.width = 0; }), 0},
        {"width-negative", With(base, [](BmpFixture& f) { f.width = -3; }), 0},
        {"height-0", With(base, [](BmpFixture& f) { f.height = 0; }), 0},
        {"offbits-in-headers", With(base, [](BmpFixture& f) { f.offBits = 20; }), 0},
        {"short-headers", base, 50},
        {"short-palette", PatternFixture(8, 4, 4), 54 + 100},
        {"short-rows", base, 54 + 30 * 7},
        {"offbits-past-end", With(base, [](BmpFixture& f) { f.offBits = 100000; }), 54 + 32 * 8},
    };
    CConverter converter;
    const BmpFixture previous = PatternFixture(24, 12, 9);
    ASSERT_TRUE(converter.LoadPicture(WriteTempFile("previous.bmp", previous.Bytes())));
    // This copy covers the whole buffer, so a refused file that wrote outside the 12 by 9 picture
    // would be noticed too.
    const PixelRaster before = converter.m_srcRaster;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto bytes = c.fixture.Bytes();
        if (c.truncateTo != 0) bytes.resize(c.truncateTo);
        EXPECT_FALSE(converter.LoadPicture(WriteTempFile(c.name, bytes)));
        EXPECT_EQ(converter.m_srcWidth, 12);
        EXPECT_EQ(converter.m_srcHeight, 9);
        EXPECT_TRUE(before.bytes == converter.m_srcRaster.bytes);
    }
    auto notBmp = previous.Bytes();
    // Only the first signature byte differs from a file that loads, so nothing else can be the
    // reason for the refusal.
    notBmp[0] = 'X';
    EXPECT_FALSE(converter.LoadPicture(WriteTempFile("not-bm.bmp", notBmp)));
    EXPECT_FALSE(converter.LoadPicture("/nonexistent/picture.bmp"));
}

TEST(BmpReader, ProbeGivesTheHeaderSizeAsStated) {
    int width = 0, height = 0;
    ASSERT_TRUE(
        ProbeBmpSize(WriteTempFile("probe.bmp", PatternFixture(24, 7, -3).Bytes()), width, height));
    EXPECT_EQ(width, 7);
    // The sign is kept here, unlike in the loaded picture's height, so a caller that needs the row
    // count must drop it.
    EXPECT_EQ(height, -3);
}

}  // namespace

}  // namespace glyphoria

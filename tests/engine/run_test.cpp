// Whole conversions through Run: picture in, both files out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/converter.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/conversion_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scoped_status_sink.h"

namespace glyphoria {

namespace {

// A 24-bit fixture painted with one palette entry on the left part and another on the right.
BmpFixture SplitPicture(int width, int height, int split, int left, int right) {
    // The palette stores blue first, so entry 4, bytes 128, 0, 0, becomes 0x000080. A split equal
    // to the width paints the whole picture with `left`.
    BmpFixture f = PatternFixture(24, width, height);
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            const auto& p = g_palette[c < split ? left : right];
            f.pixels[r][c] = p[2] << 16 | p[1] << 8 | p[0];
        }
    }
    return f;
}

struct Outputs {
    std::string ans, bmp;
};

// Both files exist and are empty before Run starts, and asking again for a name writes to the same
// paths.
Outputs Paths(const std::string& name) {
    return {WriteTempFile(name + ".ans", {}), WriteTempFile(name + ".bmp", {})};
}

// The recording lambdas capture nothing, so the status texts have to go to a variable outside the
// tests. A test clears it before it records.
std::vector<std::string> g_progress;

// 28 by 14 pixels make one band of four columns, hence one progress text and four spaces. Colour 4
// appears only as background 44.
TEST(Run, FlatColourBecomesSpacesOnThatBackground) {
    CConverter converter;
    Prepare(converter, {0, 4}, "\xA8\x80\xA8\x84");
    ASSERT_TRUE(
        converter.LoadPicture(WriteTempFile("flat.bmp", SplitPicture(28, 14, 28, 4, 4).Bytes())));
    g_progress.clear();
    const Outputs out = Paths("flat");
    {
        const ScopedStatusSink recording(converter,
                                         [](const char* text) { g_progress.emplace_back(text); });
        ASSERT_TRUE(converter.Run(out.ans, out.bmp));
    }
    EXPECT_EQ(g_progress, std::vector<std::string>{"y:1/1"});
    const auto ans = ReadFileBytes(out.ans);
    EXPECT_EQ(std::string(ans.begin(), ans.end()), "\x1B\x1B[0;44;30m    \r\n");
    const auto bmp = ReadFileBytes(out.bmp);
    // A row takes 28 * 3 = 84 bytes, already a multiple of four, so no padding enters the size: 54
    // + 84 * 14 = 1230.
    ASSERT_EQ(bmp.size(), 54u + 28u * 3u * 14u);
    EXPECT_EQ(bmp[54], 128);  // dark blue, stored blue first
}

// The edge at pixel 7 falls between the two halves of one 14-pixel cell, so a single double-byte
// character can match the picture exactly.
TEST(Run, TwoColourSplitPicksTheHalfBlock) {
    CConverter converter;
    Prepare(converter, {0, 4, 9}, "\xA8\x80\xA8\x84");
    ASSERT_TRUE(
        converter.LoadPicture(WriteTempFile("split.bmp", SplitPicture(14, 14, 7, 9, 4).Bytes())));
    const Outputs out = Paths("split");
    ASSERT_TRUE(converter.Run(out.ans, out.bmp));
    // The cast turns 168 into -88; a signed byte compared with the plain 0xA8 would never be
    // equal.
    EXPECT_EQ(converter.m_cellGrid.Row(0)[0].m_char, static_cast<std::int8_t>(0xA8));
    EXPECT_EQ(converter.m_cellGrid.Row(0)[1].m_char, static_cast<std::int8_t>(0x84));
    // Colour 9 is split into 1 plus the bright flag, which the text shows as 1 and 31.
    EXPECT_EQ(converter.m_cellGrid.Row(0)[0].m_fg, 1);
    EXPECT_EQ(converter.m_cellGrid.Row(0)[0].m_bright, 1);
    EXPECT_EQ(converter.m_cellGrid.Row(0)[1].m_bg, 4);
    const auto ans = ReadFileBytes(out.ans);
    EXPECT_EQ(std::string(ans.begin(), ans.end()), "\x1B\x1B[0;1;44;31m\xA8\x84\r\n");
    EXPECT_EQ(0, std::memcmp(converter.DrawnArt().Pixel(5, 3), g_palette[9].data(), 3));
    EXPECT_EQ(0, std::memcmp(converter.DrawnArt().Pixel(5, 10), g_palette[4].data(), 3));
}

// 13 rows are one short of a band. Run still succeeds, reports no progress, and leaves an empty
// text and a picture file that is only its 54-byte header.
TEST(Run, ScaledPictureUnderOneBandWritesEmptyResults) {
    CConverter converter;
    Prepare(converter, {0, 15}, "");
    ASSERT_TRUE(
        converter.LoadPicture(WriteTempFile("short.bmp", SplitPicture(40, 13, 20, 0, 15).Bytes())));
    g_progress.clear();
    const Outputs out = Paths("short");
    {
        const ScopedStatusSink recording(converter,
                                         [](const char* text) { g_progress.emplace_back(text); });
        ASSERT_TRUE(converter.Run(out.ans, out.bmp));
    }
    EXPECT_TRUE(g_progress.empty());
    EXPECT_EQ(converter.m_artHeight, 0);
    EXPECT_TRUE(ReadFileBytes(out.ans).empty());
    EXPECT_EQ(ReadFileBytes(out.bmp).size(), 54u);
}

TEST(Run, ArtWidthHoldsExactlyTheDrawnCharacters) {
    CConverter converter;
    Prepare(converter, {0, 15}, "");
    ASSERT_TRUE(
        converter.LoadPicture(WriteTempFile("w21.bmp", SplitPicture(21, 14, 10, 0, 15).Bytes())));
    const Outputs out = Paths("w21");
    ASSERT_TRUE(converter.Run(out.ans, out.bmp));
    // 21 pixels hold one full cell of 14, and the remaining 7 are dropped from the art. Its rows
    // of 42 bytes are padded to 44 in the file.
    EXPECT_EQ(converter.m_artWidth, 14);
    EXPECT_EQ(ReadFileBytes(out.bmp).size(), 54u + 44u * 14u);
}

TEST(Run, FailedWritesKeepThePreviousFiles) {
    CConverter converter;
    Prepare(converter, {0, 15}, "");
    ASSERT_TRUE(converter.LoadPicture(
        WriteTempFile("big.bmp", SplitPicture(700, 500, 300, 0, 15).Bytes())));
    const Outputs out = Paths("kept");
    // Known contents replace the empty file, so a text that was overwritten or truncated shows up
    // below.
    WriteTempFile("kept.ans", {'o', 'l', 'd'});
    EXPECT_FALSE(converter.Run(out.ans, "/nonexistent-dir/ascii.bmp"));
    EXPECT_EQ(ReadFileBytes(out.ans), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    // Starting from true, the check below passes only if Run itself returned false. It stands
    // after the block so that the files are read without the limit.
    bool ran = true;
    {
        FileSizeLimit limit(2000);  // the picture file cannot be completed, as on a full disk
        ran = converter.Run(out.ans, out.bmp);
    }
    EXPECT_FALSE(ran);
    EXPECT_EQ(ReadFileBytes(out.ans), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
}

}  // namespace

}  // namespace glyphoria

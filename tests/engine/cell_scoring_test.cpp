#include <gtest/gtest.h>

#include "tests/support/conversion_fixture.h"

namespace glyphoria {

namespace {

struct ScoreCase {
    const char* name;
    std::initializer_list<int> colors;
    const char* charset;
    bool isDouble;
    int fillIndex;  // palette entry the whole cell is painted with
    int expectedScore, expectedFg, expectedBg, expectedGlyph;
};

TEST(CellScoring, ChoicesAndTieRules) {
    const ScoreCase cases[] = {
        // Space has no ink: every foreground sum is 0, so the lowest enabled colour wins.
        {"space-on-dark-red", {0, 1}, "", false, 1, 0, 0, 1, 0},
        // The full block has no background pixels: the lowest enabled background wins.
        {"block-of-dark-red", {0, 1}, "\xA8\x80", true, 1, 0, 1, 0, 0},
        // Blank glyphs tie with space; the earliest in the set wins.
        {"blank-glyphs-tie", {0, 15}, "\x01\x02", false, 0, 0, 0, 0, 0},
        // Two glyphs without ink in the font tie too.
        {"blank-doubles-tie", {0, 15}, "\x81\x21\x81\x22", true, 0, 0, 0, 0, 0},
        // 15 may be a foreground but never a background.
        {"white-as-foreground-only", {7, 15}, "\xA8\x80", true, 15, 0, 15, 7, 0},
        {"white-without-ink", {7, 15}, "", false, 15, -(98 * 21), 7, 7, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CConverter converter;
        Prepare(converter, c.colors, c.charset);
        FillScaledWithPalette(converter, 0, 0, 14, 14, c.fillIndex);
        int fg = -1, bg = -1, glyph = -1;
        const int score = converter.BestGlyph(0, 0, c.isDouble, fg, bg, glyph);
        EXPECT_EQ(score, c.expectedScore);
        EXPECT_EQ(fg, c.expectedFg);
        EXPECT_EQ(bg, c.expectedBg);
        EXPECT_EQ(glyph, c.expectedGlyph);
    }
}

TEST(CellScoring, EqualColourSumsPickTheLowerIndex) {
    CConverter converter;
    Prepare(converter, {1, 0}, "");
    FillScaled(converter, 0, 0, 7, 14, 0, 0,
               64);  // red level 8: 8 from black (0) and 8 from dark red (16)
    int fg = -1, bg = -1;
    EXPECT_EQ(converter.ScoreGlyph(0, 0, false, 0, fg, bg), -98 * 8);
    EXPECT_EQ(bg, 0);
}

TEST(CellScoring, SplitCellPicksTheHalfBlockWithBothColours) {
    CConverter converter;
    Prepare(converter, {0, 4, 9}, "\xA8\x80\xA8\x84");  // full block, left half block
    FillScaledWithPalette(converter, 0, 0, 7, 14, 9);
    FillScaledWithPalette(converter, 7, 0, 7, 14, 4);
    int fg = -1, bg = -1, glyph = -1;
    EXPECT_EQ(converter.BestGlyph(0, 0, true, fg, bg, glyph), 0);
    EXPECT_EQ(glyph, 1);
    EXPECT_EQ(fg, 9);
    EXPECT_EQ(bg, 4);
}

TEST(CellScoring, EmptyDoubleSetLeavesResultsUntouched) {
    CConverter converter;
    Prepare(converter, {0, 15}, "AB");
    int fg = 77, bg = 78, glyph = 79;
    EXPECT_EQ(converter.BestGlyph(0, 0, true, fg, bg, glyph), kScoreSentinel);
    EXPECT_EQ(fg, 77);
    EXPECT_EQ(bg, 78);
    EXPECT_EQ(glyph, 79);
}

}  // namespace

}  // namespace glyphoria

// The cells of a conversion in the public interface: written again by WriteArtText they give the
// conversion's text byte for byte for every target and encoding, drawn by DrawArt its picture,
// and a grid a program edits is written like a converted one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "glyphoria/glyphoria.hpp"
#include "tests/support/board_screen.h"
#include "tests/support/ramp_conversion.h"

namespace glyphoria {

namespace {

// `name` becomes the test's suffix, so it must be unique and hold only letters, digits or
// underscores; googletest rejects anything else.
struct GridCase {
    const char* name;
    Options options;
};

// Boards with and without two-colour characters and budgets, every preset, Chinese characters,
// the terminal's forms and another palette.
const GridCase kCases[] = {
    {"plain", {}},
    {"preset0", {{"preset", "0"}}},
    {"preset1", {{"preset", "1"}}},
    {"preset2", {{"preset", "2"}}},
    {"chinese", {{"charset", "中文字符▇▆▅■●◆★@#"}}},
    {"bold", {{"bright", "bold"}}},
    {"cjkWidth", {{"cjk-width", "true"}}},
    {"smth", {{"board", "smth"}}},
    {"smthTwoColour", {{"board", "smth"}, {"two-colour", "true"}}},
    {"ptt", {{"board", "ptt"}}},
    {"pttNoTwoColour", {{"board", "ptt"}, {"no-two-colour", "true"}}},
    {"pttChinese", {{"board", "ptt"}, {"charset", "中文字符▇▆▅■"}}},
    {"maple", {{"board", "maple"}}},
    {"mapleNarrow", {{"board", "maple"}, {"max-line-bytes", "120"}}},
    {"terminal", {{"board", "terminal"}}},
    {"fewColours", {{"colors", "0,1,4,7,9,15"}, {"palette", "putty"}}},
};

constexpr Encoding kEncodings[] = {Encoding::Gbk, Encoding::Utf8, Encoding::Board};

// Holds no state: each TEST_P below runs once per entry of `kCases`, with its own converter.
class ArtGridTest : public testing::TestWithParam<GridCase> {};

TEST_P(ArtGridTest, WritingTheCellsGivesTheConversionsText) {
    const Converter converter = ConvertedRamp(GetParam().options, 60, 8);
    const ArtGrid grid = converter.Cells();
    ASSERT_EQ(grid.rows.size(), 8u);
    EXPECT_EQ(grid.Columns(), 60);
    for (const Encoding encoding : kEncodings) {
        // The grid carries only cells, so the board and its options have to come from the same
        // converter; with other settings the two texts could differ.
        const GridText written = WriteArtText(grid, converter.Settings(), encoding);
        ASSERT_TRUE(written.Ok()) << written.error;
        EXPECT_EQ(written.text, converter.Text(encoding)) << static_cast<int>(encoding);
    }
}

TEST_P(ArtGridTest, DrawingTheCellsGivesTheConversionsPicture) {
    Converter converter = ConvertedRamp(GetParam().options, 40, 5);
    // Taken before SetCells: afterwards ArtPicture draws the given cells, and the comparison would
    // no longer involve the converted picture.
    const Picture converted = converter.ArtPicture();
    const ArtGrid grid = converter.Cells();
    converter.SetCells(grid);
    const Picture drawn = converter.ArtPicture();
    EXPECT_EQ(drawn.width, converted.width);
    EXPECT_EQ(drawn.height, converted.height);
    // A mismatch reports only false instead of printing the pixels; the two size checks above tell
    // a wrong size from wrong pixels.
    EXPECT_TRUE(drawn.rgb == converted.rgb);
}

INSTANTIATE_TEST_SUITE_P(Settings, ArtGridTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Given cells are the converter's art: its text is what WriteArtText gives, for its settings.
TEST(ArtGrid, GivenCellsAreWrittenLikeConvertedOnes) {
    Converter converter = ConvertedRamp({{"board", "ptt"}}, 20, 3);
    ArtGrid grid = converter.Cells();
    // A full-width character with a colour for each half: foreground 1 on the left, 3 on the
    // right, both on background 0.
    grid.rows[1][0] = GridCell{U'中', true, {1, 0, false, false}, {3, 0, false, false}};
    converter.SetCells(grid);
    EXPECT_EQ(converter.Text(Encoding::Board),
              WriteArtText(grid, converter.Settings(), Encoding::Board).text);
    // 31 and 33 are the foreground codes of colours 1 and 3, and A4 A4 is 中 in Big5. Both colours
    // are set in one sequence before the character, so its two bytes stay together.
    EXPECT_NE(converter.Text(Encoding::Board).find("31;66;33m\xa4\xa4"), std::string::npos);
}

// `reason` is only the start of the expected error, so the wording after it may change freely.
struct RefusedGrid {
    const char* name;
    Options options;
    GridCell cell;
    const char* reason;
};

// Each cell breaks a different rule. 们 needs the maple option because it has a GBK code but none
// in Big5, while the first three fail with the default settings.
const RefusedGrid kRefused[] = {
    {"noGbkCode", {}, {U'한', true, {}, {}}, "line 2, column 1: U+D55C has no GBK code"},
    {"halfWidthBeyondAscii", {}, {U'█', false, {}, {}}, "line 2, column 1: U+2588 is a half-width"},
    {"control", {}, {U'\t', false, {}, {}}, "line 2, column 1: U+0009 is a control character"},
    {"notInBig5", {{"board", "maple"}}, {U'们', true, {}, {}}, "line 2, column 1: 们 has no code"},
};

class RefusedGridTest : public testing::TestWithParam<RefusedGrid> {};

TEST_P(RefusedGridTest, NamesTheLineAndColumn) {
    ConversionSettings settings;
    for (const auto& [name, value] : GetParam().options) {
        // ApplyOption returns the error text, empty on success. Stopping here keeps a mistyped
        // option from passing for a refused cell.
        ASSERT_EQ(ApplyOption(settings, name, value), "");
    }
    ArtGrid grid;
    grid.rows = {{GridCell{}}, {GetParam().cell}};
    const GridText written = WriteArtText(grid, settings, Encoding::Board);
    // No partial text: the first line could be written, yet nothing of it is returned.
    EXPECT_TRUE(written.text.empty());
    EXPECT_EQ(written.error.rfind(GetParam().reason, 0), 0u) << written.error;
}

INSTANTIATE_TEST_SUITE_P(Cells, RefusedGridTest, testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

// A line that fits no board budget is refused, naming it.
TEST(ArtGrid, LineBeyondTheBudgetIsRefused) {
    ConversionSettings settings;
    settings.board = "maple";
    GridRow row;
    for (int i = 0; i < 80; ++i) {
        GridCell cell;
        // Runs 1 to 7 and starts again (i = 6 gives 7, i = 7 gives 1), so neighbours always differ
        // and every cell needs its own colour change. The 80 characters leave only 78 of the 158
        // bytes for 79 changes.
        cell.colors.foreground = static_cast<std::uint8_t>(i % 7 + 1);
        cell.character = U'#';
        row.push_back(cell);
    }
    ArtGrid grid;
    grid.rows = {GridRow(3), row};
    const GridText written = WriteArtText(grid, settings, Encoding::Board);
    EXPECT_EQ(written.error.rfind("line 2 takes ", 0), 0u) << written.error;
    EXPECT_NE(written.error.find("board maple holds 158"), std::string::npos) << written.error;
}

}  // namespace

}  // namespace glyphoria

namespace glyphoria {

namespace {

// Lines a board's budget cannot hold are chosen anew and then fit; every other line stays.
TEST(ArtGridFit, LinesBeyondTheBudgetAreChosenAnewAndTheRestKept) {
    // Chosen under ptt's settings and fitted to maple's below, so some lines are too long for the
    // new board.
    const Converter converter = ConvertedRamp({{"board", "ptt"}}, 66, 10);
    const ArtGrid grid = converter.Cells();
    ConversionSettings maple;
    maple.board = "maple";
    const FittedGrid fitted = FitToLineBudget(grid, maple);
    ASSERT_TRUE(fitted.Ok()) << fitted.error;
    // Without a rechosen line the loop below would only compare an unchanged grid with itself.
    ASSERT_FALSE(fitted.rechosenLines.empty());
    EXPECT_TRUE(WriteArtText(fitted.grid, maple, Encoding::Board).Ok());
    for (std::size_t r = 0; r < grid.rows.size(); ++r) {
        const bool rechosen = std::find(fitted.rechosenLines.begin(), fitted.rechosenLines.end(),
                                        static_cast<int>(r) + 1) != fitted.rechosenLines.end();
        // Checks both directions: a listed line must have changed, and an unlisted one must be
        // identical cell for cell.
        EXPECT_EQ(fitted.grid.rows[r] == grid.rows[r], !rechosen) << "line " << r + 1;
        EXPECT_EQ(fitted.grid.ColumnsOf(r), grid.ColumnsOf(r));
    }
}

TEST(ArtGridFit, ArtTooWideForAnyCodesIsRefused) {
    // 200 columns take 200 bytes before any colour code, above the 158 a maple line holds, so no
    // choice of cells or colours can fit.
    const Converter converter = ConvertedRamp({}, 200, 2);
    ConversionSettings maple;
    maple.board = "maple";
    const FittedGrid fitted = FitToLineBudget(converter.Cells(), maple);
    EXPECT_NE(fitted.error.find("a line of board maple holds 158"), std::string::npos)
        << fitted.error;
}

}  // namespace

}  // namespace glyphoria

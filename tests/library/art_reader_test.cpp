// The art reader: every text Glyphoria writes reads back into the cells it came from, for every
// target and encoding; art made by hand in the forms boards and their clients write reads as a
// board client shows it; hostile art is refused or read within its bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "glyphoria/glyphoria.hpp"
#include "tests/support/board_screen.h"
#include "tests/support/ramp_conversion.h"
#include "tests/support/test_folder.h"

namespace glyphoria {

namespace {

// The characters of a grid and their widths, without colours.
std::vector<std::vector<std::pair<char32_t, bool>>> Characters(const ArtGrid& grid) {
    std::vector<std::vector<std::pair<char32_t, bool>>> rows;
    for (const GridRow& row : grid.rows) {
        rows.emplace_back();
        for (const GridCell& cell : row) rows.back().emplace_back(cell.character, cell.wide);
    }
    return rows;
}

// Characters a terminal draws as one glyph two columns wide, which the terminal text shows in
// its left half's colours.
bool DrawnAsOneGlyph(char32_t code, bool cjkWidth) {
    if (cjkWidth) return true;
    return (code >= 0x2E80 && code <= 0xA4CF) || (code >= 0xAC00 && code <= 0xD7A3) ||
           (code >= 0xF900 && code <= 0xFAFF) || (code >= 0xFE30 && code <= 0xFE4F) ||
           (code >= 0xFF00 && code <= 0xFF60) || (code >= 0xFFE0 && code <= 0xFFE6);
}

// The grid as the terminal text shows it.
ArtGrid AsTerminalShowsIt(ArtGrid grid, bool cjkWidth) {
    for (GridRow& row : grid.rows) {
        for (GridCell& cell : row) {
            if (cell.wide && DrawnAsOneGlyph(cell.character, cjkWidth)) cell.right = cell.colors;
        }
    }
    return grid;
}

GridCell Cell(char32_t character, CellColors colors, bool wide = false) {
    return {character, wide, colors, colors};
}

GridCell TwoColour(char32_t character, CellColors left, CellColors right) {
    return {character, true, left, right};
}

constexpr CellColors kWhite{7, 0, false, false};

struct RoundTrip {
    const char* name;
    Options options;
    Encoding encoding;
    ArtFileEncoding read;
};

const RoundTrip kRoundTrips[] = {
    {"gbk", {}, Encoding::Gbk, ArtFileEncoding::Gbk},
    {"gbkPreset1", {{"preset", "1"}}, Encoding::Gbk, ArtFileEncoding::Gbk},
    {"gbkChinese", {{"charset", "中文字符▇▆■●★@#"}}, Encoding::Gbk, ArtFileEncoding::Gbk},
    {"gbkOfPttTwoColour", {{"board", "ptt"}}, Encoding::Gbk, ArtFileEncoding::Gbk},
    {"utf8", {}, Encoding::Utf8, ArtFileEncoding::Utf8},
    {"utf8Preset0", {{"preset", "0"}}, Encoding::Utf8, ArtFileEncoding::Utf8},
    {"utf8Chinese", {{"charset", "中文字符▇▆■●★@#"}}, Encoding::Utf8, ArtFileEncoding::Utf8},
    {"utf8Bold", {{"bright", "bold"}}, Encoding::Utf8, ArtFileEncoding::Utf8},
    {"utf8CjkWidth", {{"cjk-width", "true"}}, Encoding::Utf8, ArtFileEncoding::Utf8},
    {"utf8TwoColour", {{"board", "ptt"}}, Encoding::Utf8, ArtFileEncoding::Utf8},
    {"smth", {{"board", "smth"}}, Encoding::Board, ArtFileEncoding::Gbk},
    {"smthTwoColour",
     {{"board", "smth"}, {"two-colour", "true"}},
     Encoding::Board,
     ArtFileEncoding::Gbk},
    {"smthChinese",
     {{"board", "smth"}, {"charset", "中文字符▇▆■●★@#"}},
     Encoding::Board,
     ArtFileEncoding::Gbk},
    {"ptt", {{"board", "ptt"}}, Encoding::Board, ArtFileEncoding::Big5},
    {"pttChinese",
     {{"board", "ptt"}, {"charset", "中文字符▇▆■"}},
     Encoding::Board,
     ArtFileEncoding::Big5},
    {"pttNoTwoColour",
     {{"board", "ptt"}, {"no-two-colour", "true"}},
     Encoding::Board,
     ArtFileEncoding::Big5},
    {"maple", {{"board", "maple"}}, Encoding::Board, ArtFileEncoding::Big5},
    {"terminal", {{"board", "terminal"}}, Encoding::Board, ArtFileEncoding::Utf8},
};

class ArtRoundTripTest : public testing::TestWithParam<RoundTrip> {};

// Read back, the text gives the characters it was written from and, drawn, the same picture.
TEST_P(ArtRoundTripTest, TextReadsBackIntoItsCells) {
    const RoundTrip& trip = GetParam();
    Converter converter = ConvertedRamp(trip.options, 50, 6);
    const bool terminal = trip.read == ArtFileEncoding::Utf8;
    const ArtGrid written =
        terminal ? AsTerminalShowsIt(converter.Cells(), converter.Settings().cjkWidth)
                 : converter.Cells();
    const std::string text = converter.Text(trip.encoding);
    for (const ArtFileEncoding encoding : {trip.read, ArtFileEncoding::Detect}) {
        const ArtReading reading =
            ReadArt(text, encoding, {},
                    converter.Settings().cjkWidth ? AmbiguousColumns::Two : AmbiguousColumns::One);
        ASSERT_TRUE(reading.Ok()) << reading.error;
        EXPECT_EQ(reading.skippedSequences, 0);
        EXPECT_EQ(reading.invalidCharacters, 0);
        const bool beyondAscii = std::any_of(
            text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        if (!beyondAscii) continue;
        EXPECT_EQ(reading.encoding, trip.read);
        EXPECT_EQ(Characters(reading.grid), Characters(written));
        const PaletteColors palette = NamedPalettes().front().colors;
        EXPECT_TRUE(DrawArt(reading.grid, palette).rgb == DrawArt(written, palette).rgb);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, ArtRoundTripTest, testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

// A grid made by hand, rows of odd and even widths, an empty row, spaces after colours and
// two-colour characters: written for each target, it reads back as it was.
TEST(ArtReader, EditedGridReadsBackFromEveryTarget) {
    ArtGrid grid;
    grid.rows = {
        {Cell('A', {1, 4, true, false}), Cell(' ', {3, 2, false, false}), Cell('b', kWhite)},
        {},
        {TwoColour(U'█', {1, 0, false, false}, {2, 3, true, false}), Cell('#', {6, 5, false, true}),
         Cell(U'中', {3, 0, false, false}, true), Cell(U'▇', {4, 1, false, false}, true)},
        {Cell(' ', {0, 6, false, false})},
    };
    const struct {
        const char* board;
        Encoding encoding;
        ArtFileEncoding read;
    } targets[] = {{"", Encoding::Gbk, ArtFileEncoding::Gbk},
                   {"", Encoding::Utf8, ArtFileEncoding::Utf8},
                   {"smth", Encoding::Board, ArtFileEncoding::Gbk},
                   {"ptt", Encoding::Board, ArtFileEncoding::Big5},
                   {"maple", Encoding::Board, ArtFileEncoding::Big5},
                   {"terminal", Encoding::Board, ArtFileEncoding::Utf8}};
    const PaletteColors palette = NamedPalettes().front().colors;
    for (const auto& target : targets) {
        ConversionSettings settings;
        settings.board = target.board;
        if (std::string_view(target.board) == "smth") settings.twoColor = TwoColorChoice::On;
        const GridText text = WriteArtText(grid, settings, target.encoding);
        ASSERT_TRUE(text.Ok()) << text.error;
        const ArtReading reading = ReadArt(text.text, target.read);
        ASSERT_TRUE(reading.Ok()) << reading.error;
        const bool terminal = target.read == ArtFileEncoding::Utf8;
        const bool twoColours = std::string_view(target.board) != "maple";
        ArtGrid expected = terminal ? AsTerminalShowsIt(grid, false) : grid;
        if (!twoColours) expected.rows[2][0].right = expected.rows[2][0].colors;
        EXPECT_EQ(Characters(reading.grid), Characters(expected)) << target.board;
        EXPECT_TRUE(DrawArt(reading.grid, palette).rgb == DrawArt(expected, palette).rgb)
            << target.board << " " << static_cast<int>(target.encoding);
    }
}

// Read art rewritten for another target and read again keeps its characters and colours.
TEST(ArtReader, RewrittenArtReadsAsTheOriginal) {
    Converter converter = ConvertedRamp({{"board", "ptt"}}, 40, 4);
    const ArtGrid original = converter.Cells();
    Converter reader;
    ASSERT_TRUE(reader.ReadArtBytes(converter.Text(Encoding::Board), ArtFileEncoding::Detect));
    ASSERT_TRUE(reader.Set("board", "smth"));
    ASSERT_TRUE(reader.Set("two-colour", "true"));
    const std::string smth = reader.Text(Encoding::Board);
    ASSERT_FALSE(smth.empty()) << reader.Error();
    const ArtReading again = ReadArt(smth, ArtFileEncoding::Gbk);
    const PaletteColors palette = NamedPalettes().front().colors;
    EXPECT_TRUE(DrawArt(again.grid, palette).rgb == DrawArt(original, palette).rgb);
}

struct Foreign {
    const char* name;
    std::string bytes;
    ArtFileEncoding encoding;
    std::vector<GridRow> rows;
    int skipped = 0;
    int invalid = 0;
};

// Art as boards and their clients write it, and what a board client shows.
const Foreign kForeign[] = {
    {"boldAsBright",
     "\x1b[1;33mA\x1b[mB",
     ArtFileEncoding::Gbk,
     {{Cell('A', {3, 0, true, false}), Cell('B', kWhite)}}},
    {"partialCodesKeepTheRest",
     "\x1b[44mA\x1b[31mB",
     ArtFileEncoding::Gbk,
     {{Cell('A', {7, 4, false, false}), Cell('B', {1, 4, false, false})}}},
    {"emptyParameterResets",
     "\x1b[1;44mA\x1b[;31mB",
     ArtFileEncoding::Gbk,
     {{Cell('A', {7, 4, true, false}), Cell('B', {1, 0, false, false})}}},
    {"doubledEscape", "\x1b\x1b[32mA", ArtFileEncoding::Gbk, {{Cell('A', {2, 0, false, false})}}},
    {"pttRawViewStar",
     "*[35mA*B",
     ArtFileEncoding::Big5,
     {{Cell('A', {5, 0, false, false}), Cell('*', {5, 0, false, false}),
       Cell('B', {5, 0, false, false})}}},
    {"blink",
     "\x1b[5;36mA\x1b[25mB",
     ArtFileEncoding::Gbk,
     {{Cell('A', {6, 0, false, true}), Cell('B', {6, 0, false, false})}}},
    {"reverse", "\x1b[31;44;7mA", ArtFileEncoding::Gbk, {{Cell('A', {4, 1, false, false})}}},
    {"defaultsAndBrightOff",
     "\x1b[1;31;42mA\x1b[22;39;49mB",
     ArtFileEncoding::Gbk,
     {{Cell('A', {1, 2, true, false}), Cell('B', kWhite)}}},
    {"terminalBrightColours",
     "\x1b[0;44;93mA\x1b[102mB",
     ArtFileEncoding::Utf8,
     {{Cell('A', {3, 4, true, false}), Cell('B', {3, 2, true, false})}}},
    {"twoColourSplitGbk",
     "\x1b[31m\xa8\x1b[32m\x80",
     ArtFileEncoding::Gbk,
     {{TwoColour(U'█', {1, 0, false, false}, {2, 0, false, false})}}},
    {"twoColourSplitBig5",
     "\x1b[1;37m\xa4\x1b[33m\xa4",
     ArtFileEncoding::Big5,
     {{TwoColour(U'中', {7, 0, true, false}, {3, 0, true, false})}}},
    {"pttSgr66",
     "\x1b[1;37;66;33m\xa4\xa4\x1b[m",
     ArtFileEncoding::Big5,
     {{TwoColour(U'中', {7, 0, true, false}, {3, 0, true, false})}}},
    {"pttSgr66Reset",
     "\x1b[31;66;m\xa4\xa4",
     ArtFileEncoding::Big5,
     {{TwoColour(U'中', {1, 0, false, false}, kWhite)}}},
    // pttbbs's convert_big5_sgr66 turns "ESC[m" <lead> ESC[33m <trail> into this.
    {"pttSgr66AfterAnEmptyReset",
     "\x1b[1;31mA\x1b[;66;33m\xa4\xa4",
     ArtFileEncoding::Big5,
     {{Cell('A', {1, 0, true, false}), TwoColour(U'中', kWhite, {3, 0, false, false})}}},
    // ... and two sequences between the bytes into both after 66.
    {"pttSgr66SeveralMiddleSequences",
     "\x1b[44;66;1;35m\xa4\xa4",
     ArtFileEncoding::Big5,
     {{TwoColour(U'中', {7, 4, false, false}, {5, 4, true, false})}}},
    {"sgr66OnlyForTheNextCharacter",
     "\x1b[31;66;32mA\xa4\xa4",
     ArtFileEncoding::Big5,
     {{Cell('A', {2, 0, false, false}), Cell(U'中', {2, 0, false, false}, true)}}},
    {"lineEnds",
     "A\nB\r\nC\rD",
     ArtFileEncoding::Gbk,
     {{Cell('A', kWhite)}, {Cell('B', kWhite)}, {Cell('C', kWhite)}, {Cell('D', kWhite)}}},
    {"coloursCarryToTheNextLine",
     "\x1b[32mA\r\nB",
     ArtFileEncoding::Gbk,
     {{Cell('A', {2, 0, false, false})}, {Cell('B', {2, 0, false, false})}}},
    {"otherSequencesSkipped",
     "\x1b[2JA\x1b[10;5HB\x1b"
     "7C\x1b[?25l",
     ArtFileEncoding::Gbk,
     {{Cell('A', kWhite), Cell('B', kWhite), Cell('C', kWhite)}},
     4},
    {"invalidGbk",
     "\xff\x80"
     "A",
     ArtFileEncoding::Gbk,
     {{Cell(U'\uFFFD', kWhite), Cell(U'\uFFFD', kWhite), Cell('A', kWhite)}},
     0,
     2},
    {"leadCutByALineEnd",
     "\xa4\r\nA",
     ArtFileEncoding::Big5,
     {{Cell(U'\uFFFD', kWhite)}, {Cell('A', kWhite)}},
     0,
     1},
    {"invalidUtf8",
     "\xe4\xb8"
     "A\xc0\xaf",
     ArtFileEncoding::Utf8,
     {{Cell(U'\uFFFD', kWhite), Cell(U'\uFFFD', kWhite), Cell('A', kWhite), Cell(U'\uFFFD', kWhite),
       Cell(U'\uFFFD', kWhite)}},
     0,
     4},
    {"utf8Wide",
     "\x1b[0;91m中\x1b[0mA",
     ArtFileEncoding::Utf8,
     {{Cell(U'中', {1, 0, true, false}, true), Cell('A', kWhite)}}},
    {"tabToTheNextStop",
     "AB\tC",
     ArtFileEncoding::Gbk,
     {{Cell('A', kWhite), Cell('B', kWhite), Cell(' ', kWhite), Cell(' ', kWhite),
       Cell(' ', kWhite), Cell(' ', kWhite), Cell(' ', kWhite), Cell(' ', kWhite),
       Cell('C', kWhite)}}},
    {"extendedColoursSkipTheirParameters",
     "\x1b[38;5;1;32mA\x1b[48;2;1;2;3;41mB",
     ArtFileEncoding::Utf8,
     {{Cell('A', {2, 0, false, false}), Cell('B', {2, 1, false, false})}}},
};

class ForeignArtTest : public testing::TestWithParam<Foreign> {};

TEST_P(ForeignArtTest, ReadsAsABoardClientShowsIt) {
    const Foreign& art = GetParam();
    const ArtReading reading = ReadArt(art.bytes, art.encoding);
    ASSERT_TRUE(reading.Ok()) << reading.error;
    EXPECT_EQ(reading.grid.rows, art.rows);
    EXPECT_EQ(reading.skippedSequences, art.skipped);
    EXPECT_EQ(reading.invalidCharacters, art.invalid);
}

INSTANTIATE_TEST_SUITE_P(Forms, ForeignArtTest, testing::ValuesIn(kForeign),
                         [](const auto& info) { return std::string(info.param.name); });

struct Detection {
    const char* name;
    std::string bytes;
    ArtFileEncoding encoding;
};

const Detection kDetections[] = {
    {"gbkBlocks", "\x1b[31m\xa8\x80\xa8\x80\xa8\x7b\x1b[m\r\n", ArtFileEncoding::Gbk},
    {"gbkChinese", "\xd6\xd0\xce\xc4\xd7\xd6\xb7\xfb", ArtFileEncoding::Gbk},
    {"big5Blocks", "\x1b[31m\xa2\x69\xa2\x69\xa2\x6e\x1b[m\r\n", ArtFileEncoding::Big5},
    {"big5Chinese", "\xa4\xa4\xa4\xe5\xa6\x72\xb2\xc5", ArtFileEncoding::Big5},
    {"utf8", "\x1b[31m█▇中文\x1b[m\n", ArtFileEncoding::Utf8},
    {"asciiIsGbk", "\x1b[31mABC\x1b[m", ArtFileEncoding::Gbk},
};

class DetectionTest : public testing::TestWithParam<Detection> {};

TEST_P(DetectionTest, TellsTheEncodingByTheBytes) {
    EXPECT_EQ(ReadArt(GetParam().bytes, ArtFileEncoding::Detect).encoding, GetParam().encoding);
}

INSTANTIATE_TEST_SUITE_P(Encodings, DetectionTest, testing::ValuesIn(kDetections),
                         [](const auto& info) { return std::string(info.param.name); });

struct Hostile {
    const char* name;
    std::string bytes;
    const char* refusal;  // empty: read within bounds
};

const Hostile kHostile[] = {
    {"endlessLine", std::string(100000, 'A'), "line 1 is longer than 4000 columns"},
    {"endlessWideLine", std::string(100000, '\xa8'), "line 1 is longer than 4000 columns"},
    {"endlessTabs", std::string(1000, '\t'), "line 1 is longer than 4000 columns"},
    {"endlessLines", std::string(70000, '\n'), "the art has more than 65530 lines"},
    {"endlessParameters", "\x1b[" + std::string(1000000, '1') + "mA", ""},
    {"endlessParameterList", "\x1b[" + std::string(1000000, ';') + "31mA", ""},
    {"endlessEscapes", std::string(1000000, '\x1b') + "[31mA", ""},
    {"endlessUnfinishedSequence", "\x1b[" + std::string(1000000, ' '), ""},
    {"endlessSgr66", "A" + std::string(100000, '\x1b') + "[66m", ""},
};

class HostileArtTest : public testing::TestWithParam<Hostile> {};

TEST_P(HostileArtTest, IsRefusedOrReadWithinBounds) {
    const Hostile& art = GetParam();
    for (const ArtFileEncoding encoding :
         {ArtFileEncoding::Gbk, ArtFileEncoding::Big5, ArtFileEncoding::Utf8}) {
        const ArtReading reading = ReadArt(art.bytes, encoding);
        EXPECT_EQ(reading.error, art.refusal);
        if (!reading.Ok()) {
            EXPECT_TRUE(reading.grid.rows.empty());
            continue;
        }
        EXPECT_LE(reading.grid.rows.size(), 1u);
        for (const GridRow& row : reading.grid.rows) EXPECT_LE(row.size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, HostileArtTest, testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });

// Every byte value in every position: read whole, each line within the bounds.
TEST(ArtReader, EveryByteIsReadWithinBounds) {
    std::string bytes;
    for (int round = 0; round < 64; ++round) {
        for (int b = 0; b < 256; ++b) bytes += static_cast<char>((b * (round + 7)) & 0xFF);
    }
    const ArtReadLimits limits;
    for (const ArtFileEncoding encoding : {ArtFileEncoding::Detect, ArtFileEncoding::Gbk,
                                           ArtFileEncoding::Big5, ArtFileEncoding::Utf8}) {
        const ArtReading reading = ReadArt(bytes, encoding, limits);
        ASSERT_TRUE(reading.Ok()) << reading.error;
        EXPECT_GT(reading.invalidCharacters, 0);
        for (std::size_t r = 0; r < reading.grid.rows.size(); ++r) {
            EXPECT_LE(reading.grid.ColumnsOf(r), limits.maxColumns);
        }
    }
}

TEST(ArtReader, InputBeyondTheByteLimitIsRefused) {
    const ArtReadLimits limits{1000, 4000, 65530};
    const ArtReading reading = ReadArt(std::string(1001, 'A'), ArtFileEncoding::Gbk, limits);
    EXPECT_EQ(reading.error, "the art is 1001 bytes; at most 1000 are read");
}

// A file beyond 8 MiB is refused before it is read (a sparse file takes no room).
TEST(ArtReader, HugeFileIsRefusedUnread) {
    TestFolder folder;
    ASSERT_TRUE(folder.Made());
    const std::string path = folder / "huge.ans";
    { std::ofstream(path) << "A"; }
    std::filesystem::resize_file(path, std::uintmax_t{1} << 40);
    Converter converter;
    EXPECT_FALSE(converter.ReadArtFile(path, ArtFileEncoding::Detect));
    EXPECT_NE(converter.Error().find("too large"), std::string::npos) << converter.Error();
}

// The C interface: art read, its cells taken, edited and given back, written for a board.
TEST(ArtReader, CInterfaceReadsEditsAndWritesCells) {
    glyphoria_converter* c = glyphoria_converter_new();
    const std::string art = "\x1b[1;37;66;33m\xa4\xa4\x1b[mA\r\n";
    ASSERT_EQ(glyphoria_read_art(c, art.data(), art.size(), "big5"), 0) << glyphoria_error(c);
    ASSERT_EQ(glyphoria_cell_rows(c), 1u);
    std::size_t count = 0;
    const glyphoria_cell* row = glyphoria_cell_row(c, 0, &count);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(row[0].character, static_cast<unsigned>(U'中'));
    EXPECT_EQ(row[0].right.foreground, 3);
    std::vector<glyphoria_cell> cells(row, row + count);
    cells[1].character = 'B';
    ASSERT_EQ(glyphoria_set_cells(c, cells.data(), &count, 1), 0);
    ASSERT_EQ(glyphoria_set(c, "board", "ptt"), 0);
    std::size_t length = 0;
    const char* text = glyphoria_text(c, "board", &length);
    ASSERT_NE(text, nullptr) << glyphoria_error(c);
    EXPECT_EQ(std::string(text, length), "\x1b[0;1;66;33m\xa4\xa4\x1b[mB\r\n");
    EXPECT_EQ(glyphoria_read_art(c, art.data(), art.size(), "latin1"), -1);
    EXPECT_NE(std::string(glyphoria_error(c)).find("gbk, big5 or utf8"), std::string::npos);
    glyphoria_converter_free(c);
}

// Missing arguments are failures with reasons of their own, and a success leaves no earlier
// call's reason behind.
TEST(ArtReader, CInterfaceRefusesMissingArgumentsAndKeepsNoStaleError) {
    glyphoria_converter* c = glyphoria_converter_new();
    EXPECT_EQ(glyphoria_read_art(c, nullptr, 3, "gbk"), -1);
    EXPECT_STREQ(glyphoria_error(c), "the art's bytes are missing (NULL)");
    EXPECT_EQ(glyphoria_set_cells(c, nullptr, nullptr, 2), -1);
    EXPECT_STREQ(glyphoria_error(c), "the cells or their counts are missing (NULL)");
    EXPECT_EQ(glyphoria_cell_row(c, 0, nullptr), nullptr);
    EXPECT_STRNE(glyphoria_error(c), "");
    const std::string art = "\x1b[31mAB\r\n";
    ASSERT_EQ(glyphoria_read_art(c, art.data(), art.size(), nullptr), 0);
    EXPECT_STREQ(glyphoria_error(c), "");
    EXPECT_EQ(glyphoria_cell_rows(c), 1u);
    std::size_t length = 0;
    const char* page = glyphoria_html(c, "t", &length);
    ASSERT_NE(page, nullptr);
    EXPECT_NE(std::string(page, length).find("<title>t</title>"), std::string::npos);
    EXPECT_EQ(glyphoria_read_art(nullptr, art.data(), art.size(), nullptr), -1);
    EXPECT_EQ(glyphoria_html(nullptr, "t", &length), nullptr);
    glyphoria_converter_free(c);
}

}  // namespace

}  // namespace glyphoria

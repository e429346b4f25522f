// glyphoria-cli --art: board art read, drawn and rewritten for another board; --html pages of
// converted and read art, valid for an HTML validator and drawn by a real browser cell for cell
// like the PNG picture.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "glyphoria/glyphoria.hpp"
#include "tests/support/run_program.h"
#include "tests/support/test_folder.h"

namespace glyphoria {

namespace {

const std::string kCli = std::string(GLYPHORIA_BUILD_DIR) + "/glyphoria-cli";
const std::string kSample = std::string(GLYPHORIA_SOURCE_DIR) + "/samples/sample.bmp";

// Binary mode keeps the board text's bytes and line ends as they are. A file that cannot be opened
// reads as an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The program `name` on PATH; empty when there is none.
std::string ProgramOnPath(const std::string& name) {
    // An unset PATH is taken as an empty one, so the loop does not run and the result is empty.
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        std::string candidate = folder + "/" + name;
        // Empty entries in PATH are skipped; otherwise the candidate would become a path in the
        // root folder, such as "/tidy".
        if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// The sample converted for PTT into `folder`/ptt.ans, 40 columns wide.
std::string PttArt(const TestFolder& folder) {
    std::string art = folder / "ptt.ans";
    // With --no-bmp the art is the only file written, which the folder listing in the first test
    // relies on. A failed run is recorded here, but the path is still returned, so the caller goes
    // on with it.
    const ProgramResult made =
        RunProgram({kCli, "-q", "-w", "40", "--board", "ptt", "-o", art, "--no-bmp", kSample});
    EXPECT_EQ(made.exitCode, 0) << made.err;
    return art;
}

// The two files differ in encoding and in their bytes, so the test reads both back and compares
// what they draw.
TEST(CliArt, RewritesArtForAnotherBoardAsItWasDrawn) {
    TestFolder folder;
    ASSERT_TRUE(folder.Made());
    const std::string ptt = PttArt(folder);
    const std::string smth = folder / "smth.ans";
    const ProgramResult rewritten =
        RunProgram({kCli, "--art", ptt, "--board", "smth", "--two-colour", "-o", smth});
    ASSERT_EQ(rewritten.exitCode, 0) << rewritten.err;
    EXPECT_EQ(rewritten.err, "");
    // The exact listing shows that reading art leaves neither a picture nor a temporary file
    // behind.
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"ptt.ans", "smth.ans"}));
    const ArtReading before = ReadArt(ReadFile(ptt), ArtFileEncoding::Detect);
    const ArtReading after = ReadArt(ReadFile(smth), ArtFileEncoding::Detect);
    EXPECT_EQ(before.encoding, ArtFileEncoding::Big5);
    EXPECT_EQ(after.encoding, ArtFileEncoding::Gbk);
    // Both drawings use the same palette, so the comparison does not depend on which one comes
    // first in the table.
    const PaletteColors palette = NamedPalettes().front().colors;
    // EXPECT_TRUE on the comparison keeps a failure from printing the pixel vectors.
    EXPECT_TRUE(DrawArt(before.grid, palette).rgb == DrawArt(after.grid, palette).rgb);
}

// The program is given no --art-encoding and has to detect Big5 by itself, while the library
// reader that makes the expected text is told it.
TEST(CliArt, ReadsStandardInputAndShowsItOnTheTerminal) {
    TestFolder folder;
    ASSERT_TRUE(folder.Made());
    const std::string art = ReadFile(PttArt(folder));
    const ProgramResult shown =
        RunProgram({kCli, "--art", "-", "--encoding", "utf8", "-o", "-"}, art);
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    Converter reader;
    ASSERT_TRUE(reader.ReadArtBytes(art, ArtFileEncoding::Big5));
    EXPECT_EQ(shown.out, reader.Text(Encoding::Utf8));
}

// Terminal text written for a CJK terminal (--cjk-width) reads back with --cjk-width into the
// art it was written from.
TEST(CliArt, CjkTerminalTextReadsBackWithCjkWidth) {
    // Characters such as the block elements have an ambiguous width in Unicode: one column on most
    // terminals, two on a CJK one. The UTF-8 text does not say which was meant, so the reader
    // needs the same flag as the writer. The GBK file made from the same picture is the reference.
    TestFolder folder;
    ASSERT_TRUE(folder.Made());
    const std::string gbk = folder / "art.ans";
    const std::string wide = folder / "wide.txt";
    for (const auto& [path, extra] :
         {std::pair{gbk, std::vector<std::string>{}},
          std::pair{wide, std::vector<std::string>{"--encoding", "utf8", "--cjk-width"}}}) {
        std::vector<std::string> args = {kCli, "-q", "-w", "40", "--no-bmp", "-o", path, kSample};
        // The extra options go in before the last argument, so the picture stays at the end. For
        // the GBK file the list is empty and nothing is inserted.
        args.insert(args.end() - 1, extra.begin(), extra.end());
        ASSERT_EQ(RunProgram(args).exitCode, 0);
    }
    const std::string back = folder / "back.ans";
    const ProgramResult read = RunProgram({kCli, "--art", wide, "--cjk-width", "-o", back});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    const PaletteColors palette = NamedPalettes().front().colors;
    EXPECT_TRUE(DrawArt(ReadArt(ReadFile(back), ArtFileEncoding::Gbk).grid, palette).rgb ==
                DrawArt(ReadArt(ReadFile(gbk), ArtFileEncoding::Gbk).grid, palette).rgb);
}

// The PNG files are compared byte for byte, so the program and the library must agree on the
// encoder's output as well as on the pixels. Both are set to the same palette and both detect the
// encoding.
TEST(CliArt, DrawsTheArtInThePaletteAsTheLibraryDoes) {
    TestFolder folder;
    ASSERT_TRUE(folder.Made());
    const std::string ptt = PttArt(folder);
    const std::string png = folder / "art.png";
    const ProgramResult drawn =
        RunProgram({kCli, "--art", ptt, "--palette", "putty", "--png", png});
    ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
    Converter reader;
    ASSERT_TRUE(reader.Set("palette", "putty"));
    ASSERT_TRUE(reader.ReadArtFile(ptt, ArtFileEncoding::Detect));
    EXPECT_EQ(ReadFile(png), reader.ArtPng());
}

TEST(CliArt, LineBeyondTheNewBoardsBudgetIsRefusedByName) {
    TestFolder folder;
    ASSERT_TRUE(folder.Made());
    const std::string art = folder / "wide.ans";
    ASSERT_EQ(
        RunProgram({kCli, "-q", "-w", "200", "--board", "terminal", "-o", art, "--no-bmp", kSample})
            .exitCode,
        0);
    const std::string maple = folder / "maple.ans";
    const ProgramResult refused = RunProgram({kCli, "--art", art, "--board", "maple", "-o", maple});
    EXPECT_EQ(refused.exitCode, 1);
    // The message must begin with the output's name and the line number, counted from 1.
    EXPECT_NE(refused.err.find(maple + ": line 1 takes "), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("a line of board maple holds 158"), std::string::npos)
        << refused.err;
    // A refusal must leave no output file, not even an empty or partial one.
    EXPECT_FALSE(std::filesystem::exists(maple));
}

// With --refit-lines the lines beyond the budget are chosen anew instead: said, and then every
// line of the file within it.
TEST(CliArt, RefitLinesChoosesLinesBeyondTheBudgetAnew) {
    TestFolder folder;
    ASSERT_TRUE(folder.Made());
    const std::string art = folder / "wide.ans";
    // At 70 columns the characters alone need about 70 of maple's 158 bytes. That leaves some 88
    // for colour codes, so a line that is too long can still be made to fit by choosing its cells
    // anew.
    ASSERT_EQ(RunProgram({kCli, "-q", "-w", "70", "--board", "ptt", "-o", art, "--no-bmp", kSample})
                  .exitCode,
              0);
    const std::string maple = folder / "maple.ans";
    const ProgramResult refitted =
        RunProgram({kCli, "--art", art, "--board", "maple", "--refit-lines", "-o", maple});
    ASSERT_EQ(refitted.exitCode, 0) << refitted.err;
    EXPECT_NE(refitted.err.find(" chosen anew to fit board maple"), std::string::npos)
        << refitted.err;
    const std::string text = ReadFile(maple);
    std::size_t lines = 0;
    // Walks the file line by line; the loop header counts a line after each pass, which is why the
    // message adds 1.
    for (std::size_t start = 0; start < text.size(); ++lines) {
        const std::size_t end = text.find("\r\n", start);
        // Must stop the test: npos + 2 wraps round to 1, and the loop would start again near the
        // beginning of the text.
        ASSERT_NE(end, std::string::npos);
        // The budget is checked without the two bytes of the line end.
        EXPECT_LE(end - start, 158u) << "line " << lines + 1;
        start = end + 2;
    }
    // Refitting may change cells but must not drop or add rows.
    EXPECT_EQ(lines, ReadArt(ReadFile(art), ArtFileEncoding::Big5).grid.rows.size());
}

// One refused command line: the arguments without the program's own path, and a part of the
// message expected on standard error.
struct Usage {
    const char* name;
    std::vector<std::string> args;
    const char* message;
};

// The names become part of the test names, where googletest takes only letters, digits and
// underscores. The files named here are not created by the test, so the usage error has to come
// before a complaint about a missing file.
const Usage kUsages[] = {
    {"pictureToo",
     {"--art", "a.ans", "-o", "b.ans", "photo.jpg"},
     "--art reads board art instead of a picture: give one or the other"},
    {"nothingToWrite", {"--art", "a.ans"}, "--art needs something to write"},
    {"outDir", {"--art", "a.ans", "-d", "out"}, "--art and --out-dir cannot be combined"},
    {"unknownEncoding",
     {"--art", "a.ans", "--art-encoding", "latin1", "-o", "b.ans"},
     "--art-encoding needs gbk, big5 or utf8, not 'latin1'"},
    {"refitWithoutArt", {"--refit-lines", "photo.jpg"}, "--refit-lines is for --art"},
    {"refitWithoutBoard",
     {"--art", "a.ans", "--refit-lines", "-o", "b.ans"},
     "--refit-lines needs --board"},
};

class CliArtUsageTest : public testing::TestWithParam<Usage> {};

TEST_P(CliArtUsageTest, IsRefusedAsBadUsage) {
    std::vector<std::string> args = {kCli};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const ProgramResult refused = RunProgram(args);
    // Exit code 2 stands for bad usage; art that is refused for its content or file kind gives 1
    // in the tests around this one.
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find(GetParam().message), std::string::npos) << refused.err;
}

// Names each case by its row, as in IsRefusedAsBadUsage/pictureToo, instead of by its index.
INSTANTIATE_TEST_SUITE_P(CommandLines, CliArtUsageTest, testing::ValuesIn(kUsages),
                         [](const auto& info) { return std::string(info.param.name); });

// A FIFO or a folder named as the art is refused at once, not waited on.
TEST(CliArt, ArtThatIsNoRegularFileIsRefused) {
    TestFolder folder;
    ASSERT_TRUE(folder.Made());
    const std::string fifo = folder / "art.fifo";
    // Nothing ever opens the FIFO for writing, so a program that opened it for plain reading would
    // block and the test would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& art : {fifo, folder.Path()}) {
        const ProgramResult refused = RunProgram({kCli, "--art", art, "--png", folder / "a.png"});
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_NE(refused.err.find("not a regular file"), std::string::npos) << refused.err;
    }
}

// The output must not overwrite the art it reads.
TEST(CliArt, OutputThatIsTheArtIsRefused) {
    TestFolder folder;
    ASSERT_TRUE(folder.Made());
    const std::string ptt = PttArt(folder);
    const std::string before = ReadFile(ptt);
    // The output path is the very file given to --art. The bytes kept from before the run show
    // that the file was neither truncated nor rewritten.
    const ProgramResult refused = RunProgram({kCli, "--art", ptt, "--board", "smth", "-o", ptt});
    EXPECT_EQ(refused.exitCode, 2) << refused.err;
    EXPECT_EQ(ReadFile(ptt), before);
}

TEST(CliArt, GuessedEncodingAndLeftOutSequencesAreSaid) {
    // The input holds one escape sequence that is not a colour, the clear screen ESC[2J, and so
    // the expected count is 1. The bytes A4 A4 are a valid character in both GBK and Big5, so the
    // encoding cannot be told from them for certain. The name "-" in the message stands for
    // standard input.
    const ProgramResult read = RunProgram({kCli, "--art", "-", "--encoding", "utf8", "-o", "-"},
                                          std::string("\x1b[2J\xa4\xa4\r\n"));
    ASSERT_EQ(read.exitCode, 0) << read.err;
    EXPECT_NE(read.err.find("-: 1 escape sequences other than colours left out"), std::string::npos)
        << read.err;
}

// Pages of a converted picture and of read art, as tidy checks them: no error, no warning.
TEST(CliHtml, PagesPassTheHtmlValidator) {
    const std::string tidy = ProgramOnPath("tidy");
    // A missing tool skips the test instead of failing it, so the suite also runs on a machine
    // without tidy.
    if (tidy.empty()) GTEST_SKIP() << "tidy is not installed (scripts/setup.sh installs it)";
    TestFolder folder;
    ASSERT_TRUE(folder.Made());
    const std::string converted = folder / "converted.html";
    ASSERT_EQ(RunProgram({kCli, "-q", "-w", "60", "--preset", "0", "--html", converted, "--no-ans",
                          "--no-bmp", kSample})
                  .exitCode,
              0);
    const std::string read = folder / "read.html";
    ASSERT_EQ(RunProgram({kCli, "--art", PttArt(folder), "--html", read}).exitCode, 0);
    for (const std::string& page : {converted, read}) {
        // With -e tidy only reports and writes no corrected page. It exits with 1 on warnings and
        // 2 on errors, so 0 rules out both.
        const ProgramResult checked = RunProgram({tidy, "-q", "-e", "-utf8", page});
        EXPECT_EQ(checked.exitCode, 0) << page << "\n" << checked.err;
        EXPECT_EQ(checked.err, "") << page;
        EXPECT_EQ(ReadFile(page).find("http"), std::string::npos) << "loads nothing from outside";
    }
}

// Red, green, blue pixels of a PNG file, through ImageMagick.
std::vector<std::uint8_t> PixelsOf(const std::string& png) {
    // The output is raw samples without a header, 3 bytes a pixel from the top row down, the
    // layout CellMeans indexes. If convert fails, the failure is recorded and the pixels may be
    // missing.
    const ProgramResult pixels = RunProgram({"convert", png, "-depth", "8", "rgb:-"});
    EXPECT_EQ(pixels.exitCode, 0) << pixels.err;
    return {pixels.out.begin(), pixels.out.end()};
}

// Each 7 x 14 cell's mean colour.
std::vector<std::array<int, 3>> CellMeans(const std::vector<std::uint8_t>& rgb, int width,
                                          int height) {
    // Cells are listed row by row from the top left, and a strip at the right or bottom that is
    // too small for a whole cell is ignored. The vector has to hold width * height pixels, because
    // the index is computed from width alone.
    std::vector<std::array<int, 3>> means;
    for (int top = 0; top + 14 <= height; top += 14) {
        for (int left = 0; left + 7 <= width; left += 7) {
            std::array<int, 3> sum{};
            for (int y = top; y < top + 14; ++y) {
                for (int x = left; x < left + 7; ++x) {
                    for (int c = 0; c < 3; ++c) {
                        sum[static_cast<std::size_t>(c)] +=
                            rgb[(static_cast<std::size_t>(y) * width + x) * 3 + c];
                    }
                }
            }
            // Divides by the 98 pixels of a cell and drops the fraction. One white pixel column on
            // black gives 14 * 255 / 98 = 36, which is within the tolerance of 36 + 4 = 40.
            for (int& channel : sum) channel /= 7 * 14;
            means.push_back(sum);
        }
    }
    return means;
}

// Block elements, triangles, spaces and two-colour characters, full- and half-width, in many
// colours: every cell's mean colour in the browser's drawing of the page is the PNG's, within
// what one pixel column of the seven differs by (the font rounds an eighth of a cell, 1.75
// pixels, its own way).
constexpr int kOnePixelColumn = 255 / 7 + 4;
// The library writes one art file, and the program makes both the page and the PNG from it, so any
// difference comes from the browser's drawing and not from the art. The steps must keep this
// order: the picture's size sets the browser window, and the screenshot is then cut into the same
// cells.
TEST(CliHtml, BrowserDrawsThePageCellForCellLikeThePicture) {
    const std::string chromium = ProgramOnPath("chromium");
    if (chromium.empty())
        GTEST_SKIP() << "chromium is not installed (scripts/setup.sh installs it)";
    if (ProgramOnPath("convert").empty()) GTEST_SKIP() << "ImageMagick is not installed";
    TestFolder folder;
    ASSERT_TRUE(folder.Made());
    // A char32_t string holds one character in each element, so an index picks a whole character.
    // The last one is the full-width space, which shows only its background.
    const std::u32string blocks = U"█▇▆▅▄▃▂▁▔▉▊▋▌▍▎▏▕◢◣◤◥\u3000";
    ArtGrid grid;
    for (int r = 0; r < 6; ++r) {
        GridRow row;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            // Shifts the colours by five places from row to row, so that a character meets other
            // colours in each row. For row 1 and character 2, k is 7: the left colours are 7 and
            // 2, and the right ones are 10 % 8 = 2 and 12 % 8 = 4.
            const auto k = static_cast<int>(i) + r * 5;
            const CellColors left{static_cast<std::uint8_t>(k % 8),
                                  static_cast<std::uint8_t>((k / 3) % 8), k % 2 == 0, false};
            const CellColors right{static_cast<std::uint8_t>((k + 3) % 8),
                                   static_cast<std::uint8_t>((k + 5) % 8), false, false};
            // Even rows give both halves of a character the same colours; odd rows colour the
            // right half on its own, which covers two-colour characters.
            row.push_back({blocks[i], true, left, r % 2 == 0 ? left : right});
        }
        // A half-width space ends each row, with the row number as its second colour. A row is
        // thus 22 * 2 + 1 = 45 columns wide.
        row.push_back({U' ', false, {7, static_cast<std::uint8_t>(r), false, false}, {}});
        grid.rows.push_back(row);
    }
    Converter converter;
    converter.SetCells(grid);
    const std::string art = folder / "blocks.ans";
    ASSERT_TRUE(converter.WriteText(art, Encoding::Gbk)) << converter.Error();
    const std::string page = folder / "blocks.html";
    const std::string png = folder / "blocks.png";
    ASSERT_EQ(RunProgram({kCli, "--art", art, "--html", page, "--png", png}).exitCode, 0);
    const Picture picture = converter.ArtPicture();
    const std::string shot = folder / "shot.png";
    // The window has the picture's size, the scale factor is 1 and scrollbars are hidden, so one
    // page pixel becomes one screenshot pixel and the cell borders fall in the same places. The
    // profile lies in the test folder, apart from the user's own.
    std::vector<std::string> args = {
        chromium,
        "--headless",
        "--disable-gpu",
        "--no-first-run",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--user-data-dir=" + folder.Path() + "/profile",
        "--hide-scrollbars",
        "--force-device-scale-factor=1",
        "--window-size=" + std::to_string(picture.width) + "," + std::to_string(picture.height),
        "--screenshot=" + shot,
        "file://" + page};
    // Chromium does not start as root with its sandbox on, as happens in containers. The option
    // goes right after the program's path, before the page address.
    if (::geteuid() == 0) args.insert(args.begin() + 1, "--no-sandbox");
    const ProgramResult browsed = RunProgram(args);
    ASSERT_EQ(browsed.exitCode, 0) << browsed.err;
    const auto expected = CellMeans(PixelsOf(png), picture.width, picture.height);
    const auto drawn = CellMeans(PixelsOf(shot), picture.width, picture.height);
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(drawn.size(), expected.size());
    const int columns = picture.width / 7;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        for (std::size_t c = 0; c < 3; ++c) {
            // Compares the channels separately, so a wrong hue fails even where the brightness
            // agrees. The message turns the index back into a place: with 45 columns, cell 50 is
            // row 1, column 5, both counted from 0.
            EXPECT_NEAR(drawn[i][c], expected[i][c], kOnePixelColumn)
                << "row " << i / columns << ", column " << i % columns;
        }
    }
}

}  // namespace

}  // namespace glyphoria

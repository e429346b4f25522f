// glyphoria-cli as a user runs it: conversions, failure texts and exit statuses.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <string>
#include <vector>

#include "common/escape_collapse.h"
#include "common/gbk_codec.h"
#include "engine/bmp_writer.h"
#include "glyphoria/glyphoria.hpp"  // VisibleText
#include "library/terminal_art.h"
#include "library/terminal_cell.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/run_program.h"

// Runs the built converter as a child process and judges it from outside by its exit status, its
// two output streams and the files it leaves. A typical test prepares targets with WriteTempFile
// or TempFolder, starts the program through Cli or RunProgram, and reads the results back with
// small parsers such as AnsColumns and TerminalColumns. Tests of progress lines go through
// StandardErrorOnTerminal, and those of signals and closed pipes call posix_spawn themselves,
// because they have to act on the process while it runs. A few tests call library functions
// directly to pin down single renderings. In the failure tables, status 2 marks a command line
// that is refused and status 1 a run that could not do its work.
extern char** environ;

namespace glyphoria {

namespace {

// Some tests start the program with another working folder, so this path has to be absolute to be
// found from there.
const std::string kCli = std::string(GLYPHORIA_BUILD_DIR) + "/glyphoria-cli";
// At a rate of 1 the sample gives art of 560 x 392 pixels, which is 80 columns of 7 pixels by 28
// bands of 14 rows. Many of the expected sizes below follow from these numbers, so another sample
// would change them all.
const std::string kSample = std::string(GLYPHORIA_SOURCE_DIR) + "/samples/sample.bmp";

// Copies byte for byte without decoding, so GBK characters and escape bytes in a result can be
// searched and compared as they were written.
std::string Text(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Puts the program's path before the arguments and runs it with the default options. Tests that
// need standard input, another standard output or a working folder call RunProgram with RunOptions
// instead.
ProgramResult Cli(std::vector<std::string> args) {
    args.insert(args.begin(), kCli);
    return RunProgram(args);
}

TEST(Cli, ConvertsTheSampleAndPrintsTheArt) {
    // Both targets start out empty, so whatever is read back after the run was written by that
    // run.
    const std::string ans = WriteTempFile("cli.ans", {}), bmp = WriteTempFile("cli.bmp", {});
    const auto result =
        Cli({"--ans", ans, "--bmp", bmp, "--colors", "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15",
             "--preset", "3", "--print", "--x-rate", "1", kSample});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string file = Text(ReadFileBytes(ans));
    // Each band of 14 pixel rows ends in one line feed, so 392 / 14 = 28 of them are expected.
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 28);  // 392 rows: 28 bands
    // In the file the escape byte stands twice before each colour sequence. The printed form
    // further down must hold no doubled escape at all.
    EXPECT_NE(file.find("\x1B\x1B[0;"), std::string::npos);
    // 54 bytes of headers, then 392 rows of 560 pixels at 3 bytes each. A row is 1680 bytes,
    // already a multiple of 4, so no padding enters the sum.
    EXPECT_EQ(ReadFileBytes(bmp).size(), 54u + 560u * 3u * 392u);
    // On the terminal: UTF-8 block characters, single escapes, a reset before each line end.
    EXPECT_NE(result.out.find("\xE2\x96\x88"), std::string::npos);  // U+2588 full block
    EXPECT_EQ(result.out.find("\x1B\x1B"), std::string::npos);
    EXPECT_NE(result.out.find("\x1B[0m\n"), std::string::npos);
    EXPECT_EQ(result.err, "");  // no band progress when standard error is not a terminal
}

TEST(Cli, SameBytesAsTheDesktopSettingsWithCharsetText) {
    // The two runs have a text file each but share the picture file, which the second run
    // overwrites. Only the text files are compared.
    const std::string a = WriteTempFile("a.ans", {}), b = WriteTempFile("b.ans", {});
    const std::string bmp = WriteTempFile("ab.bmp", {});
    ASSERT_EQ(Cli({"--colors", "0,15", "--match", "classic", "--quiet", "--preset", "2", "--ans", a,
                   "--bmp", bmp, kSample})
                  .exitCode,
              0);
    // Preset 2 given as UTF-8 text instead: the same conversion.
    ASSERT_EQ(Cli({"--colors", "0,15", "--match", "classic", "--quiet", "--ans", b, "--bmp", bmp,
                   "--charset", "█◢◣◥◤▏▎▍▌▋▊▉▇▆▅▄▃▂▁▕", kSample})
                  .exitCode,
              0);
    EXPECT_EQ(ReadFileBytes(a), ReadFileBytes(b));
}

// --match perceptual is the default conversion; --match classic (the desktop program's) picks
// other colours for the same picture and characters.
TEST(Cli, ColourMatchPerceptualByDefaultClassicOnRequest) {
    const std::string bmp = WriteTempFile("match.bmp", {});
    const std::vector<std::string> allColours = {"--quiet", "--bmp", bmp, "--colors",
                                                 "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15"};
    std::vector<std::vector<std::uint8_t>> results;
    // The order of the runs gives the indexes used below: 0 without the option, 1 classic, 2
    // perceptual. The default must therefore equal result 2 and differ from result 1.
    for (const std::vector<std::string>& match :
         {std::vector<std::string>{}, {"--match", "classic"}, {"--match", "perceptual"}}) {
        const std::string ans = WriteTempFile("match.ans", {});
        std::vector<std::string> args = allColours;
        args.insert(args.end(), match.begin(), match.end());
        args.insert(args.end(), {"--ans", ans, kSample});
        const auto result = Cli(args);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        results.push_back(ReadFileBytes(ans));
    }
    EXPECT_EQ(results[0], results[2]);
    EXPECT_NE(results[0], results[1]);
    // The classic match changes colours but not the layout, so the 28 bands of the sample remain.
    EXPECT_EQ(std::count(results[1].begin(), results[1].end(), '\n'), 28);
}

// The 64-bit FNV-1a hash: each byte is XORed in first and the product taken afterwards, wrapping
// modulo 2^64 as unsigned arithmetic does. Swapping the two steps would give FNV-1, and none of
// the recorded hashes would match. Empty input returns the starting value.
std::uint64_t Fnv1a(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (std::uint8_t byte : bytes) hash = (hash ^ byte) * 0x100000001b3u;
    return hash;
}

// Without the area term the files are byte for byte those of the versions before it: the
// hashes are of the files those versions wrote for the sample.
TEST(Cli, AreaColourZeroWritesTheEarlierFiles) {
    // One set of options with the hashes of the text file and the picture file it must produce.
    // Since whole files are hashed, a single changed byte in the conversion or in the BMP headers
    // fails the case.
    struct Case {
        std::vector<std::string> args;
        std::uint64_t ans;
        std::uint64_t bmp;
    };
    const Case cases[] = {
        {{"-w", "80"}, 0xfee8d9a78a2c45c4u, 0xda41982b7c281127u},
        {{"-w", "80", "--board", "ptt"}, 0x4147a37adc0980d9u, 0xc394f29031177871u},
        {{"-w", "60", "--board", "maple"}, 0x674dfb10db152549u, 0x3be72cacce15691au},
        {{"-w", "80", "--dither", "diffuse"}, 0xa4caa68b27ecfc67u, 0x134b5ddec4e924b3u},
        {{"-w", "80", "--match", "classic", "--preset", "0"},
         0x6d71cb5da04d3121u,
         0xb1a41527ed679f24u},
    };
    for (const Case& c : cases) {
        const std::string ans = WriteTempFile("earlier.ans", {});
        const std::string bmp = WriteTempFile("earlier.bmp", {});
        // The area term is switched off ahead of the options of the case, and the picture comes
        // last.
        std::vector<std::string> args = {"--quiet", "--area-colour", "0", "--ans",
                                         ans,       "--bmp",         bmp};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back(kSample);
        const auto result = Cli(args);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(Fnv1a(ReadFileBytes(ans)), c.ans) << c.args[2];
        EXPECT_EQ(Fnv1a(ReadFileBytes(bmp)), c.bmp) << c.args[2];
    }
}

// One command line that must fail. The message is a part of standard error to be found anywhere in
// it, not the whole text, and the name labels the case in a failure report. Several tests below
// share this type, each adding its own common arguments and checks.
struct FailureCase {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    std::string message;
};

TEST(Cli, FailuresKeepThePreviousResult) {
    const std::string ans = WriteTempFile("kept.ans", {'o', 'l', 'd'});
    const std::string bmp = WriteTempFile("kept.bmp", {'o', 'l', 'd'});
    auto broken = ReadFileBytes(kSample);
    // Overwriting the first byte spoils the 'BM' signature while the rest of the file stays
    // intact, so the refusal comes from the content and not from a short or missing file.
    broken[0] = 'X';
    const std::string brokenPath = WriteTempFile("broken.bmp", broken);
    const std::vector<std::string> outputs = {"--ans", ans, "--bmp", bmp};
    // Both kinds of failure are here. Status 1 covers a picture that is refused and colour sets
    // that parse but cannot be used, such as 8,15 without a background. Status 2 covers options
    // that cannot be understood, such as colour index 16 where 0 to 15 exist.
    const FailureCase cases[] = {
        {"refused-picture", {brokenPath}, 1, "glyphoria-cli: " + brokenPath + ": "},
        {"one-colour", {"--colors", "4", kSample}, 1, "--colors needs at least two colours"},
        {"no-background",
         {"--colors", "8,15", kSample},
         1,
         "--colors needs at least one background"},
        {"unknown-option", {"--colours", "1", kSample}, 2, "unknown option --colours"},
        {"not-a-number", {"--x-rate", "fast", kSample}, 2, "--x-rate needs a number"},
        {"rate-out-of-range", {"--y-rate", "101", kSample}, 2, "between 0 and 100"},
        {"offset-not-integer", {"--dx", "1.5", kSample}, 2, "--dx needs a whole number"},
        {"palette-index", {"--colors", "0,16", kSample}, 2, "--colors"},
        {"charset-file", {"--charset-file", "/nonexistent/set.txt", kSample}, 2, "cannot read"},
        {"no-picture", {}, 2, "give a picture file"},
        {"match-mode", {"--match", "lab", kSample}, 2, "--match needs classic or perceptual"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = outputs;
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto result = Cli(args);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        // The earlier content has to survive whether the run failed while reading its options or
        // only at the picture.
        EXPECT_EQ(Text(ReadFileBytes(ans)), "old");
    }
    const auto unwritable = Cli({"--ans", "/nonexistent-dir/a.ans", "--bmp", bmp, kSample});
    EXPECT_EQ(unwritable.exitCode, 1);
    // Position 0 is asked for, so the line must begin with the program's name followed by the
    // target that could not be written.
    EXPECT_EQ(unwritable.err.find("glyphoria-cli: /nonexistent-dir/a.ans: "), 0u) << unwritable.err;
}

// Offsets far outside the picture: the conversion completes with one empty line per band and a
// picture file of headers alone that keep the art's height.
TEST(Cli, FarNegativeOffsetsGiveEmptyLines) {
    const std::string picture = WriteTempFile("800x600.bmp", PatternFixture(24, 800, 600).Bytes());
    // -2147483648 is the smallest 32-bit integer, whose negation does not fit in the same type, so
    // it tries the offset arithmetic at its edge. -814 lies just 14 pixels beyond the 800 of the
    // picture's width.
    for (const char* dx : {"-1000000", "-2147483648", "-814"}) {
        const std::string ans = WriteTempFile("far.ans", {}), bmp = WriteTempFile("far.bmp", {});
        const auto result = Cli({"--quiet", "--ans", ans, "--bmp", bmp, "--dx", dx, picture});
        ASSERT_EQ(result.exitCode, 0) << dx << ": " << result.err;
        std::string lines;
        // 600 rows hold 42 whole bands of 14, and the 12 rows left over give no line.
        for (int band = 0; band < 42; ++band) lines += "\r\n";
        EXPECT_EQ(Text(ReadFileBytes(ans)), lines) << dx;
        const auto header = ReadFileBytes(bmp);
        ASSERT_EQ(header.size(), 54u) << dx;
        // Bytes 22 and 23 are the low half of the little-endian height field. For 588 they are
        // 0x4C and 0x02, and 76 + 2 * 256 = 588. The shift binds tighter than the bitwise OR, so
        // no parentheses are needed.
        EXPECT_EQ(header[22] | header[23] << 8, 588) << dx;  // biHeight: 42 bands of 14 rows
    }
}

// The folder of a new file in the test folder.
std::string TempFolder(const std::string& name) {
    // The .keep file is there to bring the folder into being, and it stays inside. A test that
    // lists such a folder has to allow for it, as TemporaryFilesIn does by counting one name
    // prefix.
    return std::filesystem::path(WriteTempFile(name + "/.keep", {})).parent_path().string();
}

// Cuts text at each terminator and leaves the terminator out. A terminator at the very end adds no
// empty last line, while an empty line in the middle is kept: "a\n\nb\n" gives "a", "" and "b".
// Empty text gives no lines at all.
std::vector<std::string> SplitLines(const std::string& text, const std::string& end) {
    std::vector<std::string> lines;
    for (std::size_t p = 0; p < text.size();) {
        const std::size_t next = text.find(end, p);
        // Without a further terminator, next is npos and the length becomes huge, which substr
        // cuts down to the rest of the text.
        lines.push_back(text.substr(p, next - p));
        p = next == std::string::npos ? text.size() : next + end.size();
    }
    return lines;
}

// Columns of each line of "ascii.ans": its character bytes, escape sequences left out.
std::vector<int> AnsColumns(const std::string& ans) {
    // A GBK character is two bytes and fills two columns, so counting bytes counts columns. The
    // line ESC ESC [0;44;33m A8 7B therefore gives 2.
    std::vector<int> columns;
    for (const std::string& line : SplitLines(ans, "\r\n")) {
        int count = 0;
        for (std::size_t p = 0; p < line.size(); ++p) {
            if (line[p] == '\x1b') {
                // Jumps to the 'm' that ends the colour sequence, and the loop's own step then
                // moves past it. A doubled escape is skipped in one go, as the search starts at
                // the first of the two. Each escape must have its 'm' on the same line.
                p = line.find('m', p);
                continue;
            }
            ++count;
        }
        columns.push_back(count);
    }
    return columns;
}

// Columns each printed line takes in a terminal of a non-CJK UTF-8 locale, by wcwidth.
std::vector<int> TerminalColumns(const std::string& printed) {
    locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    // uselocale changes the locale of the calling thread alone. mbrtowc and wcwidth both depend on
    // it, so it has to be in force for the whole loop.
    const locale_t previous = uselocale(utf8);
    std::vector<int> columns;
    for (const std::string& line : SplitLines(printed, "\n")) {
        int count = 0;
        std::mbstate_t state{};
        for (std::size_t p = 0; p < line.size();) {
            wchar_t c = 0;
            const std::size_t length = std::mbrtowc(&c, line.data() + p, line.size() - p, &state);
            // mbrtowc reports invalid or cut-off bytes as (size_t)-1 or -2, both far larger than
            // any line, and a zero byte as 0. One comparison for each is enough.
            if (length == 0 || length > line.size()) {
                // A large negative count cannot equal any width a test expects, so broken UTF-8
                // shows up as a wrong width instead of needing a separate error path.
                count = -1000;  // not UTF-8
                break;
            }
            p += length;
            if (c == L'\x1b') {
                // This loop has no step of its own, so the position is set one past the closing
                // 'm' here, unlike in AnsColumns.
                p = line.find('m', p) + 1;
                continue;
            }
            // wcwidth gives 2 for a character such as 中 and 1 for a block character in this
            // locale. For an unprintable character it gives -1, which makes the line's total too
            // small and so fails the comparison.
            count += wcwidth(c);
        }
        columns.push_back(count);
    }
    // The earlier locale has to be back in place before the new one is freed, because a locale
    // still in use must not be freed.
    uselocale(previous);
    freelocale(utf8);
    return columns;
}

// All sixteen colours with preset 3, shared so that runs whose outputs are compared with each
// other cannot drift apart in their settings.
const std::vector<std::string> kHeavy = {"--colors", "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15",
                                         "--preset", "3"};

// Takes the first list by value, so a shared list such as kHeavy is left as it was while its copy
// grows. The order is kept, which matters where an option and its value are split between the two
// lists or the picture has to come last.
std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Size options, the picture they apply to, and the columns and rows the art must then have.
struct SizeCase {
    std::vector<std::string> size;
    std::string picture;
    int columns;
    int rows;
};

TEST(CliSize, ColumnsAndRowsAsAsked) {
    const std::string wide = WriteTempFile("wide.bmp", PatternFixture(24, 800, 600).Bytes());
    const std::string ans = WriteTempFile("size.ans", {}), bmp = WriteTempFile("size.bmp", {});
    // The art keeps the picture's proportions. For the 800 x 600 picture, 80 columns are 560
    // pixels, a factor of 0.7, so 600 rows become 420 and 420 / 14 = 30 bands. With both sizes
    // given, the art has to fit inside the two: 80x10 gives the sample 30 columns, since its
    // height is the tighter bound.
    const SizeCase cases[] = {
        {{"--width", "40"}, kSample, 40, 14},   {{"-w", "78"}, kSample, 78, 27},
        {{"--width=79"}, kSample, 78, 27},      {{"-w80"}, kSample, 80, 28},
        {{"-w", "114"}, kSample, 114, 40},      {{"-w", "80"}, wide, 80, 30},
        {{"-w", "114"}, wide, 114, 43},         {{"--height", "10"}, kSample, 30, 10},
        {{"-H", "42"}, kSample, 120, 42},       {{"-s", "80x10"}, kSample, 30, 10},
        {{"--size", "40x40"}, kSample, 40, 14}, {{"-s", "79x42"}, wide, 78, 29},
    };
    for (const auto& c : cases) {
        const auto result = Cli(With(With({"-o", ans, "--bmp", bmp}, c.size), {c.picture}));
        const std::string label = c.size[0] + (c.size.size() > 1 ? " " + c.size[1] : "");
        ASSERT_EQ(result.exitCode, 0) << label << result.err;
        const auto columns = AnsColumns(Text(ReadFileBytes(ans)));
        EXPECT_EQ(static_cast<int>(columns.size()), c.rows) << label;
        for (int width : columns) EXPECT_EQ(width, c.columns) << label;
        // An odd column count is rounded down, 79 to 78, because a character fills two columns,
        // and the program says so. The label holds the options as typed, so looking for 79 in it
        // finds the cases where the note is due, and the note must be absent in the others.
        const bool odd = label.find("79") != std::string::npos;
        EXPECT_EQ(result.err.find("columns come in pairs") != std::string::npos, odd) << label;
    }
}

TEST(CliSize, RefusedSizes) {
    // The sizes lie just outside their ranges. 1002 is even, so it is refused for being over 1000
    // and not for being odd.
    const FailureCase cases[] = {
        {"rates-and-width", {"--x-rate", "1", "-w", "80", kSample}, 2, "cannot be combined"},
        {"rates-and-fit", {"--fit-terminal", "--y-rate", "2", kSample}, 2, "cannot be combined"},
        {"too-wide", {"-w", "1002", kSample}, 2, "--width needs a column count 2..1000"},
        {"one-column", {"-w", "1", kSample}, 2, "--width"},
        {"too-high", {"-H", "1001", kSample}, 2, "--height needs a row count 1..1000"},
        {"size-form", {"-s", "80", kSample}, 2, "--size needs COLSxROWS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = Cli(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
}

TEST(CliPipes, PictureFromStandardInputTextToStandardOutput) {
    const std::string ans = WriteTempFile("pipe.ans", {}), bmp = WriteTempFile("pipe.bmp", {});
    ASSERT_EQ(Cli(With(kHeavy, {"-q", "-w", "80", "-o", ans, "--bmp", bmp, kSample})).exitCode, 0);
    const std::string sample = Text(ReadFileBytes(kSample));
    // RunOptions takes the standard input, a path for standard output and a working folder, in
    // that order. Here the sample's bytes go in on standard input, and the same settings as above
    // make the two results comparable byte for byte.
    const auto piped =
        RunProgram(With({kCli}, With(kHeavy, {"-w", "80", "--ans", "-", "--no-bmp", "-"})),
                   RunOptions{sample, {}, {}});
    ASSERT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_EQ(piped.out, Text(ReadFileBytes(ans)));  // the engine's bytes, nothing else
    // This run is made without -q, yet nothing may appear, because the notes must not mix with
    // piped output.
    EXPECT_EQ(piped.err, "");
    const auto refused =
        RunProgram({kCli, "-o", "-", "--no-bmp", "-"}, RunOptions{"no picture", {}, {}});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "glyphoria-cli: -: not a picture\n");
}

TEST(CliPipes, PrintAloneAndSkippedFilesWriteNothing) {
    const std::string folder = TempFolder("print-alone");
    const std::vector<std::vector<std::string>> runs = {
        {"--print", kSample}, {"-p", "-w", "40", kSample}, {"-p", "--no-ans", "--no-bmp", kSample}};
    for (const auto& args : runs) {
        // Without a path given, the files would get their default names in the working folder.
        // Running inside a folder of its own lets the test look for ascii.ans and ascii.bmp there.
        const auto result = RunProgram(With({kCli}, args), RunOptions{{}, {}, folder});
        EXPECT_EQ(result.exitCode, 0) << args[0] << result.err;
        EXPECT_FALSE(std::filesystem::exists(folder + "/ascii.ans")) << args[0];
        EXPECT_FALSE(std::filesystem::exists(folder + "/ascii.bmp")) << args[0];
    }
    // This run has to follow the loop, since it leaves an ascii.bmp in the folder whose absence
    // the loop checks.
    const auto onlyBmp = RunProgram({kCli, "-q", "--no-ans", kSample}, RunOptions{{}, {}, folder});
    EXPECT_EQ(onlyBmp.exitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(folder + "/ascii.bmp"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/ascii.ans"));
}

TEST(CliPreview, EveryLineAsWideAsTheArtByWcwidth) {
    for (const auto& set : std::vector<std::vector<std::string>>{kHeavy, {"--preset", "1"}, {}}) {
        for (int width : {40, 80, 114}) {
            const auto result = Cli(With(set, {"--print", "-w", std::to_string(width), kSample}));
            ASSERT_EQ(result.exitCode, 0) << result.err;
            const auto columns = TerminalColumns(result.out);
            // Without this check, a run that printed nothing would pass, as the loop over its
            // lines would have no turns.
            ASSERT_FALSE(columns.empty());
            for (int c : columns) EXPECT_EQ(c, width) << "preset set of " << set.size() << " args";
        }
    }
}

TEST(CliPreview, CjkWidthPrintsTheCharactersAsTheyAre) {
    const std::string ans = WriteTempFile("cjk.ans", {}), bmp = WriteTempFile("cjk.bmp", {});
    const auto result = Cli(With(kHeavy, {"--cjk-width", "--bright", "bold", "-p", "-w", "80", "-o",
                                          ans, "--bmp", bmp, kSample}));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Builds the expected output from the text file itself. Doubled escapes are reduced to one,
    // the GBK bytes become UTF-8, and each line gets a colour reset and a plain line feed in place
    // of CR LF.
    std::string expected;
    for (const std::string& line : SplitLines(Text(ReadFileBytes(ans)), "\r\n")) {
        expected += GbkToUtf8(CollapseDoubledEscapes(line)) + "\x1b[0m\n";
    }
    EXPECT_EQ(result.out, expected);
}

TEST(CliPreview, TwoColourCharactersKeepTheirHalvesColours) {
    // ▄ (GBK A8 7B) with its right half in colours of its own.
    const std::string line = "\x1b\x1b[0;44;33m\xA8\x1b\x1b[0;41;32m\x7B\r\n";
    // In a narrow terminal the character becomes two glyphs, so each can carry the colours of its
    // own half. In a wide terminal one glyph fills both columns and the second colour sequence
    // comes after it, where it has nothing left to colour before the reset.
    EXPECT_EQ(AnsiForTerminal(line, AmbiguousWidth::Narrow, BrightForm::Colors),
              "\x1b[0;44;33m▄\x1b[0;41;32m▄\x1b[0m\n");
    // One glyph two columns wide keeps its left half's colours.
    EXPECT_EQ(AnsiForTerminal(line, AmbiguousWidth::Wide, BrightForm::Colors),
              "\x1b[0;44;33m▄\x1b[0;41;32m\x1b[0m\n");
    for (int width : {40, 80}) {
        const auto result =
            Cli({"--board", "ptt", "--print", "-w", std::to_string(width), kSample});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        for (int c : TerminalColumns(result.out)) EXPECT_EQ(c, width);
    }
}

TEST(CliPreview, TwoColumnRenderings) {
    // Doubling a block that fills from the left doubles its eighths. ▊ is 6 of 8, so 12 of 16 are
    // filled: a full █ and a half ▌. ▉ gives 14 of 16, █ and ▊, while ▍ gives 6 of 16, ▊ and a
    // blank. Blocks that fill from the bottom are simply repeated. ▕ and ◢ get a blank on one
    // side, and 中 and Ａ already take two columns.
    const std::pair<char32_t, const char*> cases[] = {
        {U'█', "██"}, {U'▄', "▄▄"}, {U'▁', "▁▁"}, {U'▌', "█ "}, {U'▊', "█▌"},  {U'▉', "█▊"},
        {U'▏', "▎ "}, {U'▍', "▊ "}, {U'▕', " ▕"}, {U'◢', "◢ "}, {U'中', "中"}, {U'Ａ', "Ａ"},
    };
    for (const auto& [code, expected] : cases) {
        EXPECT_EQ(TwoColumnRendering(code), expected) << static_cast<unsigned>(code);
    }
}

TEST(CliEncoding, Utf8TextIsThePreviewGbkTheEngineBytes) {
    const std::string gbk = WriteTempFile("enc.ans", {}), utf8 = WriteTempFile("enc.txt", {});
    const std::string bmp = WriteTempFile("enc.bmp", {});
    ASSERT_EQ(Cli(With(kHeavy, {"-q", "-w", "80", "-o", gbk, "--bmp", bmp, kSample})).exitCode, 0);
    const auto result = Cli(
        With(kHeavy, {"-q", "-w", "80", "--encoding", "utf8", "-o", utf8, "--bmp", bmp, kSample}));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string text = Text(ReadFileBytes(utf8));
    // The UTF-8 file is tied to the GBK one through the library's own conversion, and below it
    // also to what --print writes, so the three forms cannot diverge unnoticed.
    EXPECT_EQ(text, AnsiForTerminal(Text(ReadFileBytes(gbk)), AmbiguousWidth::Narrow,
                                    BrightForm::Colors));
    EXPECT_EQ(text.find("\x1b\x1b"), std::string::npos);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    const auto printed = Cli(With(kHeavy, {"-p", "-w", "80", kSample}));
    EXPECT_EQ(printed.out, text);
    EXPECT_EQ(Cli({"--encoding", "latin1", kSample}).exitCode, 2);
}

TEST(CliBatch, OneBrokenPictureIsReportedAndTheOthersGoOn) {
    const std::string folder = TempFolder("batch-in");
    const std::string out = folder + "/out";
    const std::string good =
        WriteTempFile("batch-in/wide.bmp", PatternFixture(24, 800, 600).Bytes());
    // The signature is right but the headers end after four bytes, so the refusal needs more than
    // a look at the first two bytes.
    const std::string broken = WriteTempFile("batch-in/broken.bmp", {'B', 'M', 1, 2});
    // The broken picture stands between the two good ones, so the result for the last one shows
    // that the batch went on. The status is still 1, although two pictures were converted.
    const auto result = Cli({"-w", "80", "-d", out, kSample, broken, good});
    EXPECT_EQ(result.exitCode, 1);
    const std::string refusal = "glyphoria-cli: " + broken + ": ";
    EXPECT_NE(result.err.find(refusal), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("y:"), std::string::npos);  // no progress off a terminal
    EXPECT_EQ(result.err.find('['), std::string::npos);
    for (const char* name : {"sample", "wide"}) {
        const auto columns = AnsColumns(Text(ReadFileBytes(out + "/" + name + ".ans")));
        ASSERT_FALSE(columns.empty()) << name;
        EXPECT_EQ(columns[0], 80) << name;
        EXPECT_GT(ReadFileBytes(out + "/" + name + ".bmp").size(), 54u) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(out + "/broken.ans"));
    // These are refused by their command line alone. Naming the same picture twice is enough for
    // the second case, because output names are made from picture names.
    const FailureCase refused[] = {
        {"no-out-dir", {kSample, good}, 2, "several pictures need --out-dir"},
        {"same-name", {"-d", out, kSample, kSample}, 2, "two pictures would both write sample.ans"},
        {"out-dir-and-ans", {"-d", out, "-o", "x.ans", kSample}, 2, "leave out --ans"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const auto r = Cli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST(CliInputs, CharacterSetFilesThatAreNotSmallRegularFiles) {
    const std::string folder = TempFolder("charset-files");
    const std::string zero = folder + "/zero";
    // On Linux, character device 1,5 is the zero device, which can be read without end. Creating a
    // device node takes a special privilege, so this test passes only where the process has it.
    ASSERT_EQ(::mknod(zero.c_str(), S_IFCHR | 0600, makedev(1, 5)), 0);
    const std::string fifo = folder + "/fifo";
    // Nothing writes to this pipe. An ordinary blocking open for reading would wait for a writer,
    // so the run would hang instead of failing if the file type were not looked at first.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // One byte over the limit: 2^20 + 1 = 1048577, where 1048576 are allowed.
    const std::string big =
        WriteTempFile("charset-files/big.txt", std::vector<std::uint8_t>((1 << 20) + 1, '#'));
    const FailureCase cases[] = {
        {"directory", {"--charset-file", folder, kSample}, 2, "is not a regular file"},
        {"zero-device", {"--charset-file", zero, kSample}, 2, "is not a regular file"},
        {"fifo", {"--charset-file", fifo, kSample}, 2, "is not a regular file"},
        {"too-big", {"--charset-file", big, kSample}, 2, "is larger than 1048576 bytes"},
        // A named pipe is read as a stream (see cli_conventions_test); a device is no picture.
        {"device-picture",
         {"-o", folder + "/a.ans", "--bmp", folder + "/a.bmp", zero},
         1,
         "glyphoria-cli: " + zero + ": not a regular file"},
        {"folder-picture",
         {"-o", folder + "/a.ans", "--bmp", folder + "/a.bmp", folder},
         1,
         "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = Cli(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
}

TEST(CliTargets, OutputsThatAreThePictureOrEachOtherAreRefused) {
    const std::string folder = TempFolder("targets");
    const std::string picture = WriteTempFile("targets/picture.bmp", ReadFileBytes(kSample));
    const std::string link = folder + "/link.bmp";
    std::filesystem::create_symlink(picture, link);
    const std::string other = WriteTempFile("targets/other.ans", {'o', 'l', 'd'});
    // The outputs are named in different ways that lead to one file. In the second case that file
    // does not exist yet, so the two spellings have to be resolved as paths. In the cases with the
    // link, its own path differs from the picture's, and the message still names both.
    const FailureCase cases[] = {
        {"same-output", {"--ans", other, "--bmp", other, picture}, 2, "name the same file"},
        {"same-by-spelling",
         {"--ans", folder + "/new", "--bmp", folder + "/./new", picture},
         2,
         "name the same file"},
        {"ans-is-picture",
         {"--ans", picture, "--bmp", folder + "/a.bmp", picture},
         2,
         "the text file " + picture + " is the picture " + picture},
        {"bmp-through-link",
         {"--ans", other, "--bmp", link, picture},
         2,
         "the picture file " + link + " is the picture " + picture},
        {"png-is-bmp",
         {"--ans", other, "--bmp", folder + "/art", "--png", folder + "/art", picture},
         2,
         "--bmp and --png name the same file"},
        {"png-is-picture",
         {"--ans", other, "--bmp", folder + "/a.bmp", "--png", link, picture},
         2,
         "the PNG picture " + link + " is the picture " + picture},
        {"png-with-out-dir",
         {"-d", folder, "--png", folder + "/a.png", picture},
         2,
         "leave out --ans, --bmp and --png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = Cli(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        // Looked at after each case, since a refusal is worth little if the picture or an older
        // result has already been opened for writing. The absent file shows that no target was
        // created either.
        EXPECT_EQ(ReadFileBytes(picture), ReadFileBytes(kSample));
        EXPECT_EQ(Text(ReadFileBytes(other)), "old");
        EXPECT_FALSE(std::filesystem::exists(folder + "/new"));
    }
}

// --png writes the picture of the art as PNG: the same pixels as the BMP file (read back by
// ImageMagick), in a fraction of its size; alone with --no-ans --no-bmp it is the only file.
TEST(CliOutput, PngHoldsTheBmpsPixels) {
    const std::string folder = TempFolder("png");
    const std::string ans = folder + "/a.ans", bmp = folder + "/a.bmp", png = folder + "/a.png";
    ASSERT_EQ(Cli({"-q", "-w", "80", "-o", ans, "--bmp", bmp, "--png", png, kSample}).exitCode, 0);
    // Turns a picture into bare 8-bit RGB values without headers, so two file formats can be
    // compared by their pixels alone.
    const auto pixels = [](const std::string& path) {
        return RunProgram({"convert", path, "-depth", "8", "rgb:-"});
    };
    const ProgramResult fromBmp = pixels(bmp), fromPng = pixels(png);
    ASSERT_EQ(fromPng.exitCode, 0) << fromPng.err;
    // A row is 80 columns of 7 pixels at 3 bytes, and each text line stands for 14 rows. With the
    // sample's 28 lines that is 1680 * 392 = 658560 bytes.
    EXPECT_EQ(fromPng.out.size(), 80u * 7 * 3 * AnsColumns(Text(ReadFileBytes(ans))).size() * 14);
    EXPECT_EQ(fromPng.out, fromBmp.out);
    EXPECT_LT(ReadFileBytes(png).size() * 10, ReadFileBytes(bmp).size());
    const std::string alone = folder + "/alone.png";
    const auto onlyPng =
        RunProgram({kCli, "-q", "-w", "80", "--no-ans", "--no-bmp", "--png", alone, kSample},
                   RunOptions{{}, {}, folder});
    EXPECT_EQ(onlyPng.exitCode, 0) << onlyPng.err;
    EXPECT_EQ(ReadFileBytes(alone), ReadFileBytes(png));
    EXPECT_FALSE(std::filesystem::exists(folder + "/ascii.ans"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/ascii.bmp"));
}

// A link in the output folder, named as a file the batch would write, and the picture of the same
// batch that it leads to.
struct BatchLinkCase {
    const char* name;
    const char* output;   // in the output folder
    const char* leadsTo;  // a picture: through a hard link, or a chain of two symbolic links
    bool hardLink;
};

// A batch whose output folder holds a link to one of its pictures is refused before anything is
// converted, whether the picture comes before or after the one writing there.
TEST(CliTargets, BatchOutputsThatLeadToAPictureAreRefused) {
    const BatchLinkCase cases[] = {
        {"text-to-later-picture", "p1.ans", "p2.bmp", false},
        {"picture-to-earlier-picture", "p2.bmp", "p1.bmp", false},
        {"hard-link", "p1.bmp", "p3.bmp", true},
        {"picture-to-itself", "p3.ans", "p3.bmp", false},
    };
    // All three pictures have the same bytes, so one copy is enough to check afterwards that none
    // of them was changed.
    const std::vector<std::uint8_t> bytes = PatternFixture(24, 28, 28).Bytes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = TempFolder(std::string("batch-links-") + c.name);
        const std::string out = folder + "/out";
        std::vector<std::string> args = {"-d", out};
        for (const char* picture : {"p1.bmp", "p2.bmp", "p3.bmp"}) {
            args.push_back(
                WriteTempFile(std::string("batch-links-") + c.name + "/" + picture, bytes));
        }
        std::filesystem::create_directory(out);
        const std::string output = out + "/" + c.output;
        const std::string picture = folder + "/" + c.leadsTo;
        if (c.hardLink) {
            // A hard link has no target path to follow. The two names can be recognised as one
            // file only by the identity of the file itself.
            std::filesystem::create_hard_link(picture, output);
        } else {  // a chain of two links, the first relative
            std::filesystem::create_symlink(picture, out + "/hop");
            // The target is a bare name, so it is resolved from the folder that holds the link and
            // not from the program's working folder.
            std::filesystem::create_symlink("hop", output);
        }
        const auto result = Cli(args);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.err.find(output + " is the picture " + picture), std::string::npos)
            << result.err;
        // The first two arguments are -d and the output folder, so the pictures begin at index 2.
        for (std::size_t i = 2; i < args.size(); ++i) EXPECT_EQ(ReadFileBytes(args[i]), bytes);
        // Nothing but the prepared links may be in the folder. Any other file would show that a
        // picture was converted before the conflict was found.
        for (const auto& entry : std::filesystem::directory_iterator(out)) {
            EXPECT_TRUE(entry.path() == output || entry.path() == out + "/hop") << entry.path();
        }
    }
    // A link to a file that does not exist yet leads to no picture: the batch writes through it.
    const std::string folder = TempFolder("batch-links-new");
    const std::string picture = WriteTempFile("batch-links-new/p1.bmp", bytes);
    std::filesystem::create_directory(folder + "/out");
    std::filesystem::create_symlink(folder + "/made.ans", folder + "/out/p1.ans");
    EXPECT_EQ(Cli({"-d", folder + "/out", picture}).exitCode, 0);
    EXPECT_GT(ReadFileBytes(folder + "/made.ans").size(), 0u);
}

TEST(CliProgress, OneUpdatingLineOnATerminal) {
    const std::string ans = WriteTempFile("progress.ans", {}),
                      bmp = WriteTempFile("progress.bmp", {});
    const std::string single = StandardErrorOnTerminal({kCli, "-o", ans, "--bmp", bmp, kSample});
    // Each step returns to the start of the line with \r, writes over it, and clears what is left
    // of the longer earlier text with ESC [K.
    EXPECT_NE(single.find("\ry:1/28\x1b[K\ry:2/28"), std::string::npos) << single;
    // One line, erased when done: nothing of it stays above what follows.
    EXPECT_TRUE(single.ends_with("\ry:28/28\x1b[K\r\x1b[K")) << single;
    EXPECT_EQ(single.find('\n'), std::string::npos) << single;
    const std::string out = TempFolder("progress-out");
    const std::string wide =
        WriteTempFile("progress-in/wide.bmp", PatternFixture(24, 80, 60).Bytes());
    const std::string batch = StandardErrorOnTerminal({kCli, "-d", out, kSample, wide});
    // A batch shows one note for each picture in place of the bands, and each note is erased
    // before the next. The whole stream is compared, so a stray byte fails the test.
    EXPECT_EQ(batch, "\r[1/2] sample.bmp\x1b[K\r\x1b[K\r[2/2] wide.bmp\x1b[K\r\x1b[K");
    EXPECT_EQ(batch.find("y:"), std::string::npos) << batch;
    EXPECT_TRUE(StandardErrorOnTerminal({kCli, "-q", "-o", ans, "--bmp", bmp, kSample}).empty());
}

TEST(CliSize, FitTerminal) {
    const std::string ans = WriteTempFile("fit.ans", {}), bmp = WriteTempFile("fit.bmp", {});
    const struct {
        // The terminal's size, then the art's. 61 columns give 60, as columns come in pairs, and
        // 60 / 80 of 28 bands is 21. With 11 and 100 rows the height decides, and the art is one
        // row lower than the terminal.
        int columns, rows, artColumns, artRows;
    } cases[] = {{61, 40, 60, 21}, {200, 11, 30, 10}, {300, 100, 284, 99}};
    for (const auto& c : cases) {
        StandardErrorOnTerminal({kCli, "-q", "--fit-terminal", "-o", ans, "--bmp", bmp, kSample},
                                c.columns, c.rows);
        const auto columns = AnsColumns(Text(ReadFileBytes(ans)));
        EXPECT_EQ(static_cast<int>(columns.size()), c.artRows) << c.columns << "x" << c.rows;
        EXPECT_EQ(columns.empty() ? 0 : columns[0], c.artColumns) << c.columns << "x" << c.rows;
    }
}

// Art beyond one screen: a portrait picture at a width keeps every row, a panorama at a height
// every column; rates beyond the largest art are cut there and said so.
TEST(CliSize, TallAndWideArtKeepsTheWholePicture) {
    const std::string portrait =
        WriteTempFile("size-in/portrait.bmp", PatternFixture(24, 300, 400).Bytes());
    const std::string panorama =
        WriteTempFile("size-in/panorama.bmp", PatternFixture(24, 800, 200).Bytes());
    const std::string ans = WriteTempFile("size.ans", {}), bmp = WriteTempFile("size.bmp", {});
    // The last case asks for 100 times the width, far past 1000 columns, and so has to be cut. Its
    // height stays at the 14 whole bands of 200 rows. The case with exactly 1000 columns shows
    // that reaching the limit brings no warning.
    const struct {
        const char* name;
        std::vector<std::string> args;
        int artColumns, artRows;
        bool cut;
    } cases[] = {
        {"portrait -w 80", {"-w", "80", portrait}, 80, 54, false},
        {"portrait -w 200", {"-w", "200", portrait}, 200, 134, false},
        {"panorama -H 100", {"-H", "100", panorama}, 804, 100, false},
        {"panorama -w 1000, the limit's own width", {"-w", "1000", panorama}, 1000, 125, false},
        {"rate beyond the limit", {"--x-rate", "100", panorama}, 1000, 14, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = Cli(With({"--ans", ans, "--bmp", bmp}, c.args));
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const auto columns = AnsColumns(Text(ReadFileBytes(ans)));
        EXPECT_EQ(static_cast<int>(columns.size()), c.artRows);
        EXPECT_EQ(columns.empty() ? 0 : columns[0], c.artColumns);
        // BmpRowLength24 gives the length of a stored row of 7 * columns pixels. For 1000 columns
        // by 125 bands, a row is 21000 bytes and there are 1750 of them, so the file has 36750054
        // bytes with its headers.
        EXPECT_EQ(ReadFileBytes(bmp).size(),
                  54u + static_cast<std::size_t>(BmpRowLength24(7 * c.artColumns)) * 14 *
                            static_cast<std::size_t>(c.artRows));
        EXPECT_EQ(result.err.find("the art is cut at 1000 x 1000 characters") != std::string::npos,
                  c.cut)
            << result.err;
        // The same run with -q must print nothing, not even the note about cut art.
        EXPECT_EQ(Cli(With({"-q", "--ans", ans, "--bmp", bmp}, c.args)).err, "");
    }
}

// --max-pixels applies to every way a picture comes in: the engine's own reader for one file,
// standard input, and each picture of a batch; a picture of exactly the limit passes.
TEST(CliInput, MaxPixelsRefusesLargerPicturesWhicheverWayTheyComeIn) {
    // 40 x 30 is 1200 pixels, over the limit of 1000 used below, and 40 x 25 is exactly 1000.
    const std::string over = WriteTempFile("limit-in/over.bmp", PatternFixture(24, 40, 30).Bytes());
    const std::string at = WriteTempFile("limit-in/at.bmp", PatternFixture(24, 40, 25).Bytes());
    const std::string out = TempFolder("limit-out");
    const std::string ans = WriteTempFile("limit.ans", {}), bmp = WriteTempFile("limit.bmp", {});
    const std::string refusal = "too large (over 1000 pixels or 192 MB to decode)";
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string input;
        int exitCode;
        std::string refused;  // the picture named in the refusal; empty: none refused
    } cases[] = {
        {"one file", {"--ans", ans, "--bmp", bmp, over}, "", 1, over},
        {"one file at the limit", {"--ans", ans, "--bmp", bmp, at}, "", 0, ""},
        {"standard input", {"-o", ans, "--bmp", bmp, "-"}, Text(ReadFileBytes(over)), 1, "-"},
        {"batch", {"-d", out, at, over}, "", 1, over},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = RunProgram(With({kCli, "-q", "--max-pixels", "1000"}, c.args),
                                       RunOptions{c.input, {}, {}});
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        const std::string line = "glyphoria-cli: " + c.refused + ": " + refusal;
        EXPECT_EQ(result.err.find(line) != std::string::npos, !c.refused.empty()) << result.err;
    }
    // 40 pixels hold two pairs of 7-pixel columns, so the art is 28 pixels wide, and 25 rows hold
    // one band of 14. A row of 84 bytes needs no padding.
    EXPECT_EQ(ReadFileBytes(out + "/at.bmp").size(), 54u + 28u * 3u * 14u);  // the batch went on
}

TEST(CliOutput, FullStandardOutputAndWriteFailuresAreReported) {
    const std::string folder = TempFolder("full");
    const std::string full = folder + "/full";
    // On Linux, character device 1,7 is the full device: each write to it fails with "No space
    // left on device". It stands in for a full disk, and creating it takes the same privilege as
    // the zero device.
    ASSERT_EQ(::mknod(full.c_str(), S_IFCHR | 0600, makedev(1, 7)), 0);
    const FailureCase cases[] = {
        {"help", {"--help"}, 1, "glyphoria-cli: standard output: No space left on device"},
        {"version", {"-V"}, 1, "standard output: No space left on device"},
        {"print", {"--print", kSample}, 1, "standard output: No space left on device"},
        {"ans-to-stdout",
         {"-o", "-", "--no-bmp", kSample},
         1,
         "glyphoria-cli: standard output: No space left on device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = RunProgram(With({kCli}, c.args), RunOptions{{}, full, {}});
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    // A target that cannot be written is named with the system's reason, whichever file it is.
    const std::string missing = folder + "/missing/a.ans";
    const std::string taken = TempFolder("full/taken");
    // Here the whole of standard error is compared, so a second message, or a temporary name in
    // place of the target's, would fail the case.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } unwritable[] = {
        {{"--ans", missing, "--no-bmp", kSample}, missing + ": No such file or directory"},
        {{"--no-ans", "--bmp", taken, kSample}, taken + ": Is a directory"},
        {{"--ans", taken, "--no-bmp", kSample}, taken + ": Is a directory"},
        {{"--encoding", "utf8", "--ans", taken, "--no-bmp", kSample}, taken + ": Is a directory"},
    };
    for (const auto& c : unwritable) {
        const auto result = Cli(c.args);
        EXPECT_EQ(result.exitCode, 1) << c.message;
        EXPECT_EQ(result.err, "glyphoria-cli: " + c.message + "\n");
    }
}

TEST(CliOutput, EchoedValuesShowControlBytesAsEscapes) {
    // The value holds a line feed, a colour sequence and a byte that is not valid UTF-8. Written
    // raw, it would split the message and recolour the terminal. The count of line feeds below
    // allows just the one that ends the message.
    const auto result = Cli({"--x-rate", "1\n2\x1b[31m\xff", kSample});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("'1\\n2\\e[31m\\xFF'"), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
    // A backslash is doubled so that one in the name cannot be mistaken for the start of an
    // escape. Readable characters beyond ASCII stay as they are.
    EXPECT_EQ(VisibleText("名字 a\\b\t\x7f"), "名字 a\\\\b\\t\\x7F");
    // A name that would turn the rest of the line around (U+202E) or break it (U+2028) shows
    // them as escapes; C1 controls go byte by byte.
    EXPECT_EQ(VisibleText("evil\u202Egpj.bmp \u2028 \u00e9\u0085"),
              "evil\\u202Egpj.bmp \\u2028 \u00e9\\xC2\\x85");
    const auto reversed = Cli({"-q", "evil\u202Egpj.bmp"});
    EXPECT_EQ(reversed.err, "glyphoria-cli: evil\\u202Egpj.bmp: no such file\n");
}

// The names in a folder that start with the writer's temporary prefix.
int TemporaryFilesIn(const std::string& folder) {
    int count = 0;
    std::error_code error;
    // The error code keeps a folder that does not exist from throwing. The iterator is then at its
    // end at once and the count is 0.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        count += entry.path().filename().string().rfind(".glyphoria-", 0) == 0 ? 1 : 0;
    }
    return count;
}

// The environment of this test program, with `extra` ("NAME=value") added or replacing.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& extra) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        // The name keeps its '=', so NAME= cannot match a longer name such as NAMES=. An entry
        // without '=' gives an empty name, which any extra text starts with, so it is dropped.
        const std::string name = text.substr(0, text.find('=') + 1);
        const bool replaced = std::any_of(extra.begin(), extra.end(), [&](const std::string& e) {
            return e.rfind(name, 0) == 0;
        });
        if (!replaced) result.push_back(text);
    }
    result.insert(result.end(), extra.begin(), extra.end());
    return result;
}

// Builds the null-terminated array that posix_spawn expects. The pointers lead into the strings
// themselves, so the list has to outlive the array and must not be changed while it is in use.
std::vector<char*> PointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (auto& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Lowers the core file size limit to nothing while it lives, so that a run ended by SIGQUIT
// leaves no core file; the converters started meanwhile inherit the limit.
class NoCoreFiles {
  public:
    NoCoreFiles() {
        ::getrlimit(RLIMIT_CORE, &m_previous);
        rlimit none = m_previous;
        // Only the soft limit is lowered. An unprivileged process may raise that again as far as
        // the hard limit, which is why the destructor can restore it.
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_CORE, &none);
    }
    ~NoCoreFiles() { ::setrlimit(RLIMIT_CORE, &m_previous); }
    // A copy would restore the limit when it ended, while the first object was still meant to hold
    // it down.
    NoCoreFiles(const NoCoreFiles&) = delete;
    NoCoreFiles& operator=(const NoCoreFiles&) = delete;

  private:
    rlimit m_previous{};
};

// An ending signal while a batch is writing: a preloaded test library stops the program right
// before its Nth write into a temporary file; the signal then must end the program by that same
// signal without leaving that file, and every file in the output folder is whole.
TEST(CliInterrupt, EndingSignalsWhileWritingLeaveNoTemporaryOrPartFiles) {
    const NoCoreFiles noCoreFiles;
    const std::string folder = TempFolder("interrupt-in");
    const std::string out = folder + "/out";
    const std::vector<std::uint8_t> picture = PatternFixture(24, 800, 600).Bytes();
    std::vector<std::string> args = {kCli, "--quiet", "--preset", "3", "-d", out};
    for (int i = 0; i < 12; ++i) {
        args.push_back(WriteTempFile("interrupt-in/p" + std::to_string(i) + ".bmp", picture));
    }
    // All pictures of the batch are the same, so one undisturbed run gives the sizes a whole text
    // file and a whole picture file must have.
    ASSERT_EQ(Cli({"--quiet", "--preset", "3", "--ans", folder + "/whole.ans", "--bmp",
                   folder + "/whole.bmp", args.back()})
                  .exitCode,
              0);
    const auto wholeAns = ReadFileBytes(folder + "/whole.ans").size();
    const auto wholeBmp = ReadFileBytes(folder + "/whole.bmp").size();
    std::vector<char*> argv = PointersTo(args);
    const std::string messages = folder + "/messages";
    const char* asanOptions = std::getenv("ASAN_OPTIONS");
    // The first files of the batch, both kinds, and one further on, for every signal.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGPIPE}) {
        for (const int stopAt : {1, 2, 3, 4, 13}) {
            SCOPED_TRACE(std::string(strsignal(signal)) + ", stopped before write " +
                         std::to_string(stopAt));
            // Files of the round before would hide what this one leaves behind, so the output
            // folder is removed and the program has to make it anew.
            std::filesystem::remove_all(out);
            std::vector<std::string> environment = EnvironmentWith({
                "LD_PRELOAD=" GLYPHORIA_STOP_WHILE_WRITING,
                "GLYPHORIA_TEST_STOP_AT_WRITE=" + std::to_string(stopAt),
                // A sanitizer runtime that is not loaded first would refuse to start.
                std::string("ASAN_OPTIONS=") + (asanOptions ? asanOptions : "") +
                    ":verify_asan_link_order=0",
            });
            std::vector<char*> envp = PointersTo(environment);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 1, messages.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0600);
            // Standard error joins standard output in the message file. The actions run in order,
            // so the file has to be opened as descriptor 1 before it is duplicated.
            posix_spawn_file_actions_adddup2(&actions, 1, 2);
            pid_t pid = 0;
            ASSERT_EQ(::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
            posix_spawn_file_actions_destroy(&actions);
            int status = 0;
            // WUNTRACED makes the wait return when the child stops as well as when it ends. The
            // check that follows tells the two apart and shows the messages if the program ended
            // without reaching the chosen write.
            ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
            ASSERT_TRUE(WIFSTOPPED(status)) << status << " " << Text(ReadFileBytes(messages));
            // The text's and the picture's (both are opened before either is written), and other
            // pictures' ones: pictures are written on several threads.
            EXPECT_GE(TemporaryFilesIn(out), 2);
            ::kill(pid, signal);
            ::kill(pid, SIGCONT);
            // The signal is sent while the program is stopped, so it is already pending when
            // SIGCONT lets it run. The other order would leave it time to get past the write being
            // tested.
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            // SIGQUIT may report a core dump, though the limit keeps the file from being made.
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
            EXPECT_EQ(TemporaryFilesIn(out), 0);
            std::error_code error;
            // Files finished before the signal may remain, but each must have its full size. A
            // part of a file under its final name would be shorter.
            for (const auto& entry : std::filesystem::directory_iterator(out, error)) {
                const bool isAns = entry.path().extension() == ".ans";
                EXPECT_EQ(std::filesystem::file_size(entry.path()), isAns ? wholeAns : wholeBmp)
                    << entry.path();
            }
        }
    }
}

// An ending signal between the renames of the text and the picture: a preloaded test library
// stops the program right after its first rename and, once continued, lets it go on only after
// its signal thread has taken the signal. The program must still replace both files; never the
// new text beside the old picture, or the other way round.
TEST(CliInterrupt, EndingSignalsBetweenTheRenamesReplaceBothFiles) {
    const std::string folder = TempFolder("interrupt-renames");
    const std::string ans = folder + "/ascii.ans", bmp = folder + "/ascii.bmp";
    // Made with the same options as the interrupted runs, so the files can be compared byte for
    // byte and not just by size.
    ASSERT_EQ(Cli({"-q", "-w", "40", "--ans", folder + "/whole.ans", "--bmp", folder + "/whole.bmp",
                   kSample})
                  .exitCode,
              0);
    std::vector<std::string> args = {kCli, "-q", "-w", "40", "--ans", ans, "--bmp", bmp, kSample};
    std::vector<char*> argv = PointersTo(args);
    const char* asanOptions = std::getenv("ASAN_OPTIONS");
    std::vector<std::string> environment = EnvironmentWith({
        "LD_PRELOAD=" GLYPHORIA_STOP_WHILE_WRITING,
        "GLYPHORIA_TEST_STOP_AFTER_RENAME=1",
        std::string("ASAN_OPTIONS=") + (asanOptions ? asanOptions : "") +
            ":verify_asan_link_order=0",
    });
    std::vector<char*> envp = PointersTo(environment);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        // Both targets get old content again in each round. Otherwise the finished files of the
        // round before would pass the comparison even if one of them had not been replaced.
        WriteTempFile("interrupt-renames/ascii.ans", {'o', 'l', 'd'});
        WriteTempFile("interrupt-renames/ascii.bmp", {'o', 'l', 'd'});
        pid_t pid = 0;
        ASSERT_EQ(::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
        ASSERT_TRUE(WIFSTOPPED(status)) << status;
        // One target replaced, with its previous file kept until the other is replaced too, and
        // the other's new file complete beside it.
        EXPECT_EQ(TemporaryFilesIn(folder), 2);
        ::kill(pid, signal);
        ::kill(pid, SIGCONT);
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // The signal thread ends the program once the renames are done, unless the program,
        // its work complete by then, has ended first.
        const bool endedBySignal = WIFSIGNALED(status) && WTERMSIG(status) == signal;
        EXPECT_TRUE(endedBySignal || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
        // Both targets are compared with the undisturbed run, so a new file beside an old one
        // fails here, whichever of the two was renamed first.
        EXPECT_EQ(ReadFileBytes(ans), ReadFileBytes(folder + "/whole.ans"));
        EXPECT_EQ(ReadFileBytes(bmp), ReadFileBytes(folder + "/whole.bmp"));
        EXPECT_EQ(TemporaryFilesIn(folder), 0);
    }
}

// Standard output into a pipe whose reader has gone ends the converter by SIGPIPE, quietly, as
// it always has; with SIGPIPE ignored by its starter it says so and fails instead.
TEST(CliInterrupt, StandardOutputIntoAClosedPipe) {
    const std::string messages = TempFolder("closed-pipe") + "/messages";
    std::vector<std::string> args = {kCli, "--quiet", "-o", "-", "--no-bmp", kSample};
    std::vector<char*> argv = PointersTo(args);
    for (const bool ignored : {false, true}) {
        SCOPED_TRACE(ignored ? "SIGPIPE ignored" : "SIGPIPE as usual");
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        ::close(ends[0]);  // no reader
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, messages.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The converter starts with this process's disposition of SIGPIPE.
        const auto previous = std::signal(SIGPIPE, ignored ? SIG_IGN : SIG_DFL);
        pid_t pid = 0;
        // An ignored signal stays ignored in the program that is started, which is how the child
        // gets either disposition. This process goes back to its own right afterwards.
        const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        std::signal(SIGPIPE, previous);
        posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
        // Checked only after the signal's disposition is restored and the descriptor closed,
        // because a failed ASSERT leaves the test at once.
        ASSERT_EQ(spawned, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        const std::string said = Text(ReadFileBytes(messages));
        // With the signal ignored, the write itself fails with "Broken pipe" and the program has
        // to report it. Otherwise the signal ends the program during the write, before it can say
        // anything.
        if (ignored) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
            EXPECT_NE(said.find("standard output: Broken pipe"), std::string::npos) << said;
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << status;
            EXPECT_EQ(said, "");
        }
    }
}

}  // namespace

}  // namespace glyphoria

// glyphoria-cli as people at a terminal use it: the defaults, colour lists, pipes that leave no
// file behind, terminal colours, the option parser's conventions, --bg, fitting without a
// terminal, pipes named on the command line, several pictures shown, completions and batches.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_options.h"
#include "cli/help_text.h"
#include "cli/man_page.h"
#include "cli/shell_completions.h"
#include "library/terminal_art.h"
#include "tests/cli/terminal_session.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/run_program.h"
#include "tests/support/test_folder.h"

namespace glyphoria {

namespace {

// Most tests here run the built program as a child process and check its exit status, standard
// output and error text, usually against a second run of the same program with its options spelled
// differently, so few expected pictures are stored. Others call the parser, the terminal
// conversion and the generators of help, man page and completions directly. The completion tests
// put a script in front of a real shell: bash and zsh are typed at on a terminal through
// ShellScreens, fish is asked for its candidates through FishLists. The shells, xargs and
// ImageMagick's convert must be on the PATH for the tests that use them.
const std::string kCli = std::string(GLYPHORIA_BUILD_DIR) + "/glyphoria-cli";
const std::string kSample = std::string(GLYPHORIA_SOURCE_DIR) + "/samples/sample.bmp";
// A path without its extension: the completion tests append ".bash", ".zsh" or ".fish" to read the
// installed script.
const std::string kShare = std::string(GLYPHORIA_SOURCE_DIR) + "/cli/share/glyphoria-cli";
// Two palette entries, the smaller block set and the other matching. CliDefaults uses them to show
// that running without options gives something else.
const std::vector<std::string> kDesktopDefaults = {"--colors", "0,15",    "--preset",
                                                   "2",        "--match", "classic"};

// Copies through the iterator range, so zero bytes are kept and the length is that of the vector.
std::string Text(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// The empty .keep file is there only to get the folder made; the folder is then taken from its
// path. Nothing is deleted here, so a test that reuses a name has to clear its own leftovers.
std::string Folder(const std::string& name) {
    return std::filesystem::path(WriteTempFile(name + "/.keep", {})).parent_path().string();
}

// The program's path goes in front of the arguments. The folder is the working directory of the
// run, so a relative name such as named.bmp, or a default output name, lands there.
ProgramResult Cli(std::vector<std::string> args, const std::string& folder = {}) {
    args.insert(args.begin(), kCli);
    return RunProgram(args, RunOptions{{}, {}, folder});
}

// Takes the first list by value, so the caller's list stays as it was. Calls nest to keep the
// order: With(x, With(y, {kSample})) gives x, then y, then the picture.
std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The palette entries (foreground + 8 when bright, and background) the engine's text uses.
std::set<int> PaletteEntriesOf(const std::string& gbkText) {
    // A set, so the result says which entries occur but not how often, and tests can compare it
    // with an exact list.
    std::set<int> entries;
    // The engine's own text starts each sequence with two escape characters, and the pattern asks
    // for both. Text already converted for a terminal has one, so it would give an empty set.
    // Group 1 is the bold mark, group 2 the background, group 3 the foreground.
    static const std::regex sequence("\x1b\x1b\\[0;(1;)?4([0-7]);3([0-7])m");
    for (auto it = std::sregex_iterator(gbkText.begin(), gbkText.end(), sequence);
         it != std::sregex_iterator(); ++it) {
        entries.insert((*it)[2].str()[0] - '0');
        // Bold selects the upper eight entries for the foreground only. "0;1;40;31" yields
        // background 0 and foreground 1 + 8 = 9; without the "1;" the foreground would be 1.
        entries.insert((*it)[3].str()[0] - '0' + ((*it)[1].matched ? 8 : 0));
    }
    return entries;
}

// The text of the sample picture at 40 columns, taken from standard output, with the given options
// before the picture's name. A failure is recorded with EXPECT because ASSERT cannot be used in a
// function that returns a value; the caller then still gets whatever was written.
std::string Art(const std::vector<std::string>& args) {
    const auto result = Cli(With({"-q", "-w", "40", "-o", "-"}, With(args, {kSample})));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return result.out;
}

// Sets environment variables for one scope and puts the old values back after it.
class ScopedEnvironment {
  public:
    // A null value removes the variable for the scope. Name each variable once: values are put
    // back in the order they were saved, so for a name given twice the last one put back would be
    // the value set here, not the original.
    explicit ScopedEnvironment(const std::vector<std::pair<std::string, const char*>>& values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name.c_str());
            // The old value is copied into a string before the variable changes, because the
            // pointer from getenv may no longer be valid after setenv or unsetenv.
            m_saved.emplace_back(name,
                                 old != nullptr ? std::optional<std::string>(old) : std::nullopt);
            if (value != nullptr) {
                ::setenv(name.c_str(), value, 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }
    // A variable that was absent before is removed again rather than left behind empty, since a
    // program can tell the two apart.
    ~ScopedEnvironment() {
        for (const auto& [name, value] : m_saved) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }

  private:
    // Name and earlier value; no value means the variable did not exist, which is different from
    // an empty one.
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// The defaults are pinned by equality with the options written out, so changing a default means
// changing this test as well. The check for more than two entries makes sure that the sample
// really shows more than black and white.
TEST(CliDefaults, UseEveryColourAndTheLargerBlockSet) {
    const std::string defaults = Art({});
    EXPECT_GT(PaletteEntriesOf(defaults).size(), 2u);
    EXPECT_EQ(defaults, Art({"--colors", "all", "--preset", "3", "--match", "perceptual"}));
    const std::string desktop = Art(kDesktopDefaults);
    // Entry 15 is written as bold plus foreground 7, so finding it also exercises the + 8 in
    // PaletteEntriesOf.
    EXPECT_EQ(PaletteEntriesOf(desktop), (std::set<int>{0, 15}));
    EXPECT_NE(defaults, desktop);
}

// Each row gives one choice in two spellings, and equal output shows that they mean the same
// entries. For example "red-cyan,white" is the range 1 to 6 plus 7, the same as "1,2,3,4,5,6,7".
TEST(CliColors, AllRangesAndNamesNameTheSameEntries) {
    const struct {
        const char* list;
        const char* same;
    } cases[] = {
        {"all", "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15"},
        {"0-15", "all"},
        {"0-7,15", "0,1,2,3,4,5,6,7,15"},
        {"black,bright-white", "0,15"},
        {"red-cyan,white", "1,2,3,4,5,6,7"},
        {"0-3,bright-red", "0,1,2,3,9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(Art({"--colors", c.list}), Art({"--colors", c.same}));
    }
    EXPECT_EQ(PaletteEntriesOf(Art({"--colors", "black,bright-white"})), (std::set<int>{0, 15}));
    // In turn: an entry above 15, a range running backwards, an unknown name, a hexadecimal
    // number, a range without an end, an empty item, a leading space and a trailing comma. None of
    // them is a readable list, so the status is 2, the one for a wrong command line.
    for (const char* refused : {"0-16", "7-3", "purple", "0x1", "0-", "1,,2", " 1", "all,"}) {
        const auto result = Cli({"-w", "40", "-o", "-", "--colors", refused, kSample});
        EXPECT_EQ(result.exitCode, 2) << refused;
        EXPECT_NE(result.err.find("--colors needs"), std::string::npos) << result.err;
    }
}

// These lists can be read, but no picture can be made with them, so the status is 1 instead of 2.
// "8,15" fails because backgrounds come only from entries 0 to 7. The error text is compared
// whole, so a "(see --help)" or a progress line added to it would fail the test.
TEST(CliColors, RefusedChoicesGiveTheReasonAlone) {
    const struct {
        const char* list;
        const char* reason;
    } cases[] = {
        {"4", "glyphoria-cli: --colors needs at least two colours\n"},
        {"8,15", "glyphoria-cli: --colors needs at least one background colour, one of 0..7\n"},
    };
    for (const auto& c : cases) {
        const auto result = Cli({"-w", "40", "-o", "-", "--colors", c.list, kSample});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, c.reason);
        EXPECT_EQ(result.out, "");
    }
}

// Sending the text to standard output must also switch off the default picture file; a BMP appears
// only when it is named. The program runs in a folder of its own, where the default names
// ascii.bmp and ascii.ans would show up.
TEST(CliPipes, TextToStandardOutputWritesNoFile) {
    const struct {
        std::vector<std::string> args;
        bool bmpWritten;
    } cases[] = {
        {{"-o", "-", kSample}, false},
        {{"--ans=-", kSample}, false},
        {{"-o", "-", "--bmp", "named.bmp", kSample}, true},
    };
    for (const auto& c : cases) {
        const std::string folder = Folder("pipe-files");
        const auto result = Cli(With({"-q", "-w", "40"}, c.args), folder);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(result.out.find("\x1b\x1b[0;"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(folder + "/ascii.bmp"));
        EXPECT_FALSE(std::filesystem::exists(folder + "/ascii.ans"));
        EXPECT_EQ(std::filesystem::exists(folder + "/named.bmp"), c.bmpWritten);
        // The folder has the same name for every case and every run of the test, so a named.bmp
        // left here would be found by the cases that expect none.
        std::filesystem::remove(folder + "/named.bmp");
    }
}

// Each row goes from the engine's form to the terminal's: one escape instead of two, a reset
// before the line's end, and a line feed without the return. With BrightForm::Colors "1;40;31"
// becomes "40;91", the bright foreground without bold; with BrightForm::Bold the numbers stay. A
// foreground without the bold mark, such as 33, is the same in both forms.
TEST(CliTerminalColors, BrightForegroundsAsNinetiesUnlessBold) {
    const struct {
        const char* file;
        BrightForm form;
        const char* shown;
    } cases[] = {
        {"\x1b\x1b[0;1;40;31mA\r\n", BrightForm::Colors, "\x1b[0;40;91mA\x1b[0m\n"},
        {"\x1b\x1b[0;1;43;37mA\r\n", BrightForm::Colors, "\x1b[0;43;97mA\x1b[0m\n"},
        {"\x1b\x1b[0;1;43;37mA\r\n", BrightForm::Bold, "\x1b[0;1;43;37mA\x1b[0m\n"},
        {"\x1b\x1b[0;47;33mA\r\n", BrightForm::Colors, "\x1b[0;47;33mA\x1b[0m\n"},
        {"\x1b\x1b[0;47;33mA\r\n", BrightForm::Bold, "\x1b[0;47;33mA\x1b[0m\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnsiForTerminal(c.file, AmbiguousWidth::Narrow, c.form), c.shown) << c.file;
    }
}

TEST(CliTerminalColors, PrintAndUtf8UseNinetiesTheGbkTextKeepsItsBytes) {
    const std::regex ninety("\x1b\\[0;4[0-7];9[0-7]m");
    const std::regex bold("\x1b\\[0;1;4[0-7];3[0-7]m");
    const std::string gbk = Art({});
    ASSERT_NE(gbk.find("\x1b\x1b[0;1;"), std::string::npos);  // the art has bright foregrounds
    // The choice of bright form applies when text is converted for a terminal, so the GBK bytes
    // must be the same with either value.
    EXPECT_EQ(Art({"--bright", "bold"}), gbk);
    EXPECT_EQ(Art({"--bright", "colors"}), gbk);
    // The empty list stands for the default, which has to behave as the "colors" form does.
    for (const auto& form : std::vector<std::vector<std::string>>{{}, {"--bright", "bold"}}) {
        const bool isBold = !form.empty();
        const auto printed = Cli(With({"-p", "-w", "40"}, With(form, {kSample})));
        const auto utf8 =
            Cli(With({"-q", "-w", "40", "--encoding", "utf8", "-o", "-"}, With(form, {kSample})));
        ASSERT_EQ(printed.exitCode, 0) << printed.err;
        EXPECT_EQ(printed.out, utf8.out);
        // Both patterns are searched for in both runs, so output that mixed the two forms would
        // fail as well as output in the wrong one.
        EXPECT_EQ(std::regex_search(printed.out, ninety), !isBold);
        EXPECT_EQ(std::regex_search(printed.out, bold), isBold);
    }
}

// The accepted rows cover bundled letters, a value attached to its letter, shortened long names
// and options after the picture. The refused numbers are ones that C's own conversion functions
// would take, such as "0x10", " 5", "1e1" and "inf". "--d" is refused because it begins both --dx
// and --dither.
TEST(CliParser, BundlesPrefixesAndStrictNumbers) {
    const struct {
        std::vector<std::string> args;
        bool accepted;
        const char* reason;  // part of the refusal
    } cases[] = {
        {{"-pq", "p.bmp"}, true, ""},
        {{"-qpw40", "p.bmp"}, true, ""},
        {{"--wid", "40", "p.bmp"}, true, ""},
        {{"--wid=40", "p.bmp"}, true, ""},
        {{"--x-r", "2.5", "p.bmp"}, true, ""},
        {{"p.bmp", "-w", "40"}, true, ""},
        {{"--x-rate", "0x10", "p.bmp"}, false, "--x-rate needs a number"},
        {{"--x-rate", " 5", "p.bmp"}, false, "--x-rate needs a number"},
        {{"--x-rate", "5 ", "p.bmp"}, false, "--x-rate needs a number"},
        {{"--x-rate", "1e1", "p.bmp"}, false, "--x-rate needs a number"},
        {{"--x-rate", "inf", "p.bmp"}, false, "--x-rate needs a number"},
        {{"--width", "0x20", "p.bmp"}, false, "--width needs a column count"},
        {{"--width", "+40", "p.bmp"}, false, "--width needs a column count"},
        {{"--dx", " 3", "p.bmp"}, false, "--dx needs a whole number"},
        {{"--print=1", "p.bmp"}, false, "--print takes no value"},
        {{"--d", "1", "p.bmp"}, false, "ambiguous option --d"},
        {{"--colours", "1", "p.bmp"}, false, "unknown option --colours"},
        {{"-x", "p.bmp"}, false, "unknown option -x"},
        {{"p.bmp", "-w"}, false, "-w needs a value"},
        {{"p.bmp", "--width"}, false, "--width needs a value"},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const auto& arg : c.args) joined += arg + " ";
        SCOPED_TRACE(joined);
        const CliParseResult parsed = ParseCommandLine(c.args);
        EXPECT_EQ(parsed.options.has_value(), c.accepted) << parsed.error;
        // For an accepted row the reason is empty, and searching for an empty string succeeds at
        // once, so this line checks only the refused rows.
        EXPECT_NE(parsed.error.find(c.reason), std::string::npos) << parsed.error;
    }
    // In "-pqw40" the letters p and q are switches and w takes the rest, 40, as its value. After
    // "--" everything is a picture, so "-b.bmp" is not read as options.
    const auto bundled = ParseCommandLine({"-pqw40", "a.bmp", "--", "-b.bmp"});
    ASSERT_TRUE(bundled.options) << bundled.error;
    EXPECT_TRUE(bundled.options->print && bundled.options->quiet);
    EXPECT_EQ(bundled.options->artSize.columns, 40);
    EXPECT_EQ(bundled.options->picturePaths, (std::vector<std::string>{"a.bmp", "-b.bmp"}));
    // The parser starts afresh on every call.
    const auto again = ParseCommandLine({"--wid", "60", "b.bmp"});
    ASSERT_TRUE(again.options) << again.error;
    EXPECT_EQ(again.options->artSize.columns, 60);
    EXPECT_FALSE(again.options->print);
    EXPECT_EQ(again.options->picturePaths, (std::vector<std::string>{"b.bmp"}));
}

// The same conventions seen through the whole program: a bundle gives the output of the long
// spelling, and a refused number ends with status 2 and one line that quotes the value.
TEST(CliParser, TheProgramTakesBundlesAndPrefixes) {
    const auto bundled = Cli({"-pqw40", kSample});
    EXPECT_EQ(bundled.exitCode, 0) << bundled.err;
    EXPECT_EQ(bundled.out, Cli({"--print", "--quiet", "--width", "40", kSample}).out);
    const auto refused = Cli({"--x-rate", "0x10", kSample});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.err, "glyphoria-cli: --x-rate needs a number, not '0x10' (see --help)\n");
}

// The picture is wholly transparent, so each cell shows nothing but the chosen background, and the
// palette entries in the text tell which one was used.
TEST(CliBackground, TransparentPartsLieOnTheChosenColour) {
    // Only the path and its folder are wanted here; convert then writes the real picture over the
    // empty file.
    const std::string png = WriteTempFile("bg/transparent.png", {});
    ASSERT_EQ(RunProgram({"convert", "-size", "28x28", "xc:none", png}).exitCode, 0);
    const auto art = [&](const std::vector<std::string>& bg) {
        const auto result = Cli(With({"-q", "-w", "4", "-o", "-"}, With(bg, {png})));
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return result.out;
    };
    const std::string white = art({});
    const std::string black = art({"--bg", "black"});
    // White is the default. The names and the six-digit form, with or without "#", have to give
    // the same text.
    EXPECT_EQ(white, art({"--bg", "white"}));
    EXPECT_EQ(white, art({"--bg", "#ffffff"}));
    EXPECT_EQ(black, art({"--bg", "000000"}));
    EXPECT_EQ(PaletteEntriesOf(white).count(15), 1u);        // white cells
    EXPECT_EQ(PaletteEntriesOf(black), (std::set<int>{0}));  // every cell black
    // A three-digit colour, an unknown name, digits that are not hexadecimal and an empty value
    // are all wrong command lines, so nothing is converted.
    for (const char* refused : {"#fff", "grey", "#gg0000", ""}) {
        EXPECT_EQ(Cli({"--bg", refused, "-o", "-", png}).exitCode, 2) << refused;
    }
}

TEST(CliFit, WithoutATerminalColumnsAndLinesThenEightyByTwentyFour) {
    // The row count is an upper limit: with LINES at 11 at most 10 rows may be printed. COLUMNS as
    // "0x40" is not taken as a number and counts as missing, so the size falls back to 80 x 24,
    // and the program says so on standard error.
    const struct {
        const char* columns;
        const char* lines;
        int artColumns;
        int artRows;
        bool noted;
    } cases[] = {
        {"50", "11", 50, 10, false},
        {"61", "40", 60, 21, false},
        {nullptr, nullptr, 80, 28, true},  // 80 columns of the 560 x 392 sample: 28 rows fit in 23
        {"0x40", nullptr, 80, 28, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.columns != nullptr ? c.columns : "none");
        // A null entry removes the variable even if the shell that started the tests had set it.
        // The old values come back at the end of each case.
        const ScopedEnvironment environment({{"COLUMNS", c.columns}, {"LINES", c.lines}});
        // Printing alone and printing with --fit-terminal have to choose the same size, so both go
        // through the same checks.
        for (const auto& fit :
             std::vector<std::vector<std::string>>{{"-p"}, {"-p", "--fit-terminal"}}) {
            const auto result = Cli(With(fit, {kSample}));
            ASSERT_EQ(result.exitCode, 0) << result.err;
            std::vector<std::string> lines;
            std::stringstream text(result.out);
            // getline gives one entry for each line feed and none for the empty rest after the
            // last, so the number of entries is the number of printed rows.
            for (std::string line; std::getline(text, line);) lines.push_back(line);
            EXPECT_LE(static_cast<int>(lines.size()), c.artRows);
            const bool noted = result.err.find("fitting 80 x 24") != std::string::npos;
            EXPECT_EQ(noted, c.noted) << result.err;
        }
    }
}

// A named pipe, written by a thread of the test: the program reads it as a stream.
TEST(CliStreams, ANamedPipeIsReadLikeStandardInput) {
    const std::string folder = Folder("fifo");
    const std::string fifo = folder + "/picture pipe";
    // mkfifo fails when the name already exists, so a pipe left by an earlier run is removed
    // first.
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::vector<std::uint8_t> picture = ReadFileBytes(kSample);
    // Opening a pipe for writing waits until somebody opens it for reading, and Cli() returns only
    // when the program has ended. Writing from the same thread would therefore wait for ever.
    std::thread writer([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);  // until the program opens it
        if (fd < 0) return;
        std::size_t written = 0;
        // A write to a pipe may take only part of the data, so the loop goes on from what has been
        // written and gives up on an error.
        while (written < picture.size()) {
            const ssize_t n = ::write(fd, picture.data() + written, picture.size() - written);
            if (n <= 0) break;
            written += static_cast<std::size_t>(n);
        }
        ::close(fd);
    });
    const auto fromPipe = Cli({"-q", "-w", "40", "-o", "-", fifo});
    // Should the program have left anything unread (or not opened the pipe at all), reading the
    // rest here lets the writer finish; it closes the pipe after the last byte.
    const int rest = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // Non-blocking mode lets the open succeed at once, even if the writer has already finished.
    // The flag is cleared afterwards so that the reads wait for more data, and end with 0 when the
    // writer has closed its end.
    if (rest >= 0) {
        ::fcntl(rest, F_SETFL, 0);
        char buffer[4096];
        while (::read(rest, buffer, sizeof buffer) > 0) {
        }
        ::close(rest);
    }
    // The join comes before the first ASSERT, because an ASSERT that fails leaves the function,
    // and destroying a thread that was not joined ends the whole test program.
    writer.join();
    ASSERT_EQ(fromPipe.exitCode, 0) << fromPipe.err;
    EXPECT_EQ(fromPipe.out, Art({}));
}

TEST(CliStreams, ProcessSubstitutionIsReadLikeStandardInput) {
    // The word after the script becomes $0, so $1 is the program and $2 the picture. Bash replaces
    // <(...) with the path of a pipe, which the program gets as an ordinary picture name. Passing
    // both paths as arguments spares them any quoting inside the script.
    const auto result =
        RunProgram({"bash", "-c", "\"$1\" -q -w 40 -o - <(cat \"$2\")", "bash", kCli, kSample});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, Art({}));
}

TEST(CliPrint, SeveralPicturesOneUnderAnotherUnderTheirNames) {
    const std::string folder = Folder("several");
    // This picture is kept in another folder, because the working folder is checked below to hold
    // nothing but .keep.
    const std::string small =
        WriteTempFile("several-in/small one.bmp", PatternFixture(24, 60, 40).Bytes());
    const auto result = Cli({"-p", "-w", "20", kSample, small}, folder);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string first = "==> " + kSample + " <==\n";
    const std::string second = "==> " + small + " <==\n";
    // The first heading has to be at position 0: nothing may be printed before it.
    ASSERT_EQ(result.out.find(first), 0u) << result.out.substr(0, 200);
    const std::size_t secondAt = result.out.find(second);
    ASSERT_NE(secondAt, std::string::npos);
    // What lies between the headings, and after the second, equals the output of each picture
    // shown alone, byte for byte. So there is no extra blank line between pictures, and a picture
    // shown alone has no heading.
    EXPECT_EQ(result.out.substr(first.size(), secondAt - first.size()),
              Cli({"-p", "-w", "20", kSample}).out);
    EXPECT_EQ(result.out.substr(secondAt + second.size()), Cli({"-p", "-w", "20", small}).out);
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().filename(), ".keep");  // no file written
    }
    EXPECT_EQ(Cli({"-w", "20", kSample, small}, folder).exitCode, 2);  // files need --out-dir
}

TEST(CliDiscovery, HelpAndListPresetsNameColoursAndPresets) {
    const auto help = Cli({"--help"});
    ASSERT_EQ(help.exitCode, 0);
    for (const char* named : {"0 black", "7 white", "8 bright-black", "15 bright-white",
                              "9 bright-red", "3 more-blocks (更多色块)", "0 single-byte (单字节)",
                              "--list-presets", "--bright FORM", "--bg COLOR", "-p, --print"}) {
        EXPECT_NE(help.out.find(named), std::string::npos) << named;
    }
    const auto presets = Cli({"--list-presets"});
    ASSERT_EQ(presets.exitCode, 0);
    // The whole output is compared, so the program adds nothing around the list.
    EXPECT_EQ(presets.out, PresetList());
    EXPECT_NE(presets.out.find("2 blocks (色块): █◢◣◥◤▏▎▍▌▋▊▉▇▆▅▄▃▂▁▕"), std::string::npos)
        << presets.out;
    // Every option of the table is in --help, the man page and every completion.
    for (const ConversionOption& option : CliOptionTable()) {
        const std::string name = std::string("--") + option.name;
        EXPECT_NE(help.out.find(name), std::string::npos) << name;
        std::string roff;
        // The man page writes each hyphen as "\-", so "--width" has to be looked for as
        // "\-\-width".
        for (const char c : name) roff += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(ManPage().find(roff), std::string::npos) << name;
        EXPECT_NE(BashCompletion().find(name), std::string::npos) << name;
        EXPECT_NE(ZshCompletion().find(name), std::string::npos) << name;
        // Fish scripts declare a long option as "-l width", without the two hyphens, so the name
        // alone is looked for here.
        EXPECT_NE(FishCompletion().find(std::string("-l ") + option.name), std::string::npos);
    }
}

TEST(CliDiscovery, InstalledFilesAreTheOnesMadeFromTheTable) {
    const std::string share = std::string(GLYPHORIA_SOURCE_DIR) + "/cli/share/glyphoria-cli";
    const struct {
        const char* extension;
        std::string made;
    } files[] = {
        {".1", ManPage()},
        {".bash", BashCompletion()},
        {".zsh", ZshCompletion()},
        {".fish", FishCompletion()},
    };
    // The files are compared byte for byte, so a changed help text fails here until the shared
    // files have been made again.
    for (const auto& file : files) {
        // After an option changes: build/glyphoria-cli-share man > cli/share/glyphoria-cli.1 ...
        EXPECT_EQ(Text(ReadFileBytes(share + file.extension)), file.made) << file.extension;
    }
}

// An option's help as the completions describe it: its lines joined into one, without a trailing
// ';' or ','.
std::string OneLineHelp(const ConversionOption& option) {
    std::string line = option.help;
    // Each line feed becomes a single space, and only the end of the joined text is trimmed:
    // "first;\nsecond," becomes "first; second".
    std::replace(line.begin(), line.end(), '\n', ' ');
    while (!line.empty() && (line.back() == ';' || line.back() == ',')) line.pop_back();
    return line;
}

// The choices are one string with the values separated by spaces. It must not be null, so callers
// pick out the options that have choices first. Sorting lets the result be compared with listings
// whose order is the shell's own.
std::vector<std::string> ChoiceWords(const ConversionOption& option) {
    std::vector<std::string> words;
    std::stringstream list(option.choices);
    for (std::string word; list >> word;) words.push_back(word);
    std::sort(words.begin(), words.end());
    return words;
}

// Returns are removed wherever they stand, since a terminal sends one before each line feed and a
// shell may send more while redrawing. A last line without a line feed is kept, and empty text
// gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        lines.push_back(line);
    }
    return lines;
}

// The stream is a temporary that is closed at the end of its statement, so the text has been
// handed over before the path is returned. Returning the path lets a call stand directly in an
// argument list.
std::string WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// The environment of a shell on a test terminal: nothing from the caller's but PATH.
std::vector<std::string> ShellEnvironment(const std::string& home,
                                          const std::vector<std::string>& more) {
    // getenv gives null when PATH is not set, and a string must not be built from null, so an
    // empty one is used instead.
    const char* path = std::getenv("PATH");
    // A dumb terminal keeps the shells from sending most of their cursor and colour sequences,
    // which would get in among the listed words. The UTF-8 locale lets text beyond ASCII pass
    // unchanged.
    std::vector<std::string> environment = {"PATH=" + std::string(path != nullptr ? path : ""),
                                            "HOME=" + home, "TERM=dumb", "LC_ALL=C.UTF-8"};
    environment.insert(environment.end(), more.begin(), more.end());
    return environment;
}

// The shells' prompt carries the number of the line it asks for, counted by the shell before
// each prompt, so a prompt drawn again after a listing is not taken for the next line's.
std::string Prompt(std::size_t line) {
    return "ready" + std::to_string(line) + "> ";
}

// Types each of `typed` into the interactive shell of `typing` (prompting as Prompt() does),
// then "exit"; what the terminal showed for each line.
std::vector<std::string> ShellScreens(TerminalTyping typing,
                                      const std::vector<std::string>& typed) {
    for (std::size_t i = 0; i < typed.size(); ++i) {
        // Prompts count from 1 because both shells add one before they draw the first prompt;
        // typed[0] therefore waits for "ready1> ".
        typing.steps.push_back({Prompt(i + 1), typed[i]});
    }
    typing.steps.push_back({Prompt(typed.size() + 1), "exit\n"});
    const TerminalSession session = TypeAtTerminal(typing);
    EXPECT_TRUE(session.ended) << session.all;
    EXPECT_EQ(session.screens.size(), typing.steps.size()) << session.all;
    std::vector<std::string> screens = session.screens;
    // Drops the screen of "exit". It also fills up with empty screens when the session ended
    // early, so callers can use the index of any typed line after a failure.
    screens.resize(typed.size());
    return screens;
}

// In both shells glyphoria-cli is a function that prints the words it was given, so that a line
// completed and then entered shows how the shell reads what completion put on it.
constexpr char kRanPrefix[] = "ran:";

// The words a line ran glyphoria-cli with, as "[word][word]", or the whole screen when it did not.
std::string Ran(const std::string& screen) {
    for (const std::string& line : Lines(screen)) {
        // rfind with position 0 tests whether the line starts with the prefix. "ran:[-o][my
        // notes.txt]" gives "[-o][my notes.txt]", where the brackets show that the name with a
        // space arrived as one word.
        if (line.rfind(kRanPrefix, 0) == 0) return line.substr(std::string(kRanPrefix).size());
    }
    return "(not run) " + screen;
}

// The lines of a listing: the screen without the lines the prompt (see Prompt()) starts and
// without glyphoria-cli's own.
std::vector<std::string> Listed(const std::string& screen) {
    std::vector<std::string> listed;
    for (const std::string& line : Lines(screen)) {
        // A prompt drawn again after a listing starts with "ready" too, so it is left out along
        // with the typed line. Blank lines stay in the result; ListedWords passes over them.
        if (line.rfind("ready", 0) != 0 && line.rfind(kRanPrefix, 0) != 0) listed.push_back(line);
    }
    return listed;
}

// The words of a listing, sorted.
std::vector<std::string> ListedWords(const std::string& screen) {
    // Splitting at white space makes the result independent of how many columns the shell uses for
    // its listing.
    std::vector<std::string> words;
    for (const std::string& line : Listed(screen)) {
        std::stringstream stream(line);
        for (std::string word; stream >> word;) words.push_back(word);
    }
    std::sort(words.begin(), words.end());
    return words;
}

// Whether zsh's listing describes `name` with `description`: "--name   -- description".
bool ZshDescribes(const std::string& screen, const std::string& name,
                  const std::string& description) {
    for (std::string line : Listed(screen)) {
        // For a line that is empty or all spaces the search gives npos, and npos + 1 is 0, so the
        // whole line is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        const std::string end = "-- " + description;
        // The space after the name keeps an option from matching a longer one that begins the same
        // way. The length is checked before the subtraction, which would wrap round for a line
        // shorter than the description.
        if (line.rfind(name + " ", 0) == 0 && line.size() >= end.size() &&
            line.compare(line.size() - end.size(), end.size(), end) == 0) {
            return true;
        }
    }
    return false;
}

// An interactive bash with the completion script `script` read, in `folder`; readline's keys are
// its own defaults, and no file of the system's or the user's is read.
TerminalTyping Bash(const TestFolder& home, const std::string& script, const std::string& folder) {
    // The bell would put a control character into the screens, and bracketed paste would put
    // escape sequences around the prompt.
    WriteText(home / "inputrc", "set bell-style none\nset enable-bracketed-paste off\n");
    // PROMPT_COMMAND runs before each prompt and counts the lines. PS1 is in single quotes so that
    // the counter is read each time the prompt is drawn and not once when the file is read. The
    // function takes the program's name, so entering a line runs no conversion.
    const std::string rc = WriteText(home / "bashrc",
                                     "source \"$GLYPHORIA_COMPLETION\"\n"
                                     "glyphoria-cli() { printf 'ran:'; printf '[%s]' \"$@\"; "
                                     "printf '\\n'; }\n"
                                     "PROMPT_COMMAND='((++glyphoria_line))'\n"
                                     "PS1='ready${glyphoria_line}> '\n");
    TerminalTyping typing;
    // Bash reads the --rcfile file only as an interactive shell, hence -i.
    typing.args = {"bash", "--noprofile", "--rcfile", rc, "-i"};
    // The script's path reaches the start-up file through a variable, so it needs no quoting
    // there. WriteText saves the script while this list is being built, before the shell is
    // started.
    typing.environment = ShellEnvironment(
        home.Path(),
        {"INPUTRC=" + (home / "inputrc"), "GLYPHORIA_COMPLETION=" + WriteText(home / "c", script)});
    typing.workingDirectory = folder;
    return typing;
}

// An interactive zsh whose completion system finds `script` as _glyphoria-cli, as it finds the
// installed file; it reads no start-up file of the system's but /etc/zshenv, which it always
// reads. BAUD=0 lets it draw after every key even when more keys are waiting.
TerminalTyping Zsh(const TestFolder& home, const std::string& script) {
    // compinit finds completion functions as files whose names begin with an underscore in the
    // folders of fpath, so the script needs both this folder and this file name.
    std::filesystem::create_directories(home / "completions");
    WriteText(home / "completions/_glyphoria-cli", script);
    // Without prompt_subst zsh would print the counter's name in the prompt instead of its value.
    // For compinit, -u stops it from asking about the folders it finds and -D from writing a dump
    // file. Switching prompt_sp off keeps zsh from printing its mark for an unfinished line before
    // a prompt.
    WriteText(home / ".zshrc",
              "unsetopt prompt_sp\n"
              "BAUD=0\n"
              "fpath=(\"$GLYPHORIA_COMPLETIONS\" $fpath)\n"
              "autoload -Uz compinit && compinit -u -D\n"
              "glyphoria-cli() { printf 'ran:'; printf '[%s]' \"$@\"; printf '\\n' }\n"
              "setopt prompt_subst\n"
              "precmd() { (( ++glyphoria_line )) }\n"
              "PS1='ready${glyphoria_line}> '\n");
    TerminalTyping typing;
    // ZDOTDIR below is what makes zsh read the .zshrc written here.
    typing.args = {"zsh", "--no-global-rcs", "-i"};
    typing.environment = ShellEnvironment(
        home.Path(), {"ZDOTDIR=" + home.Path(), "GLYPHORIA_COMPLETIONS=" + (home / "completions")});
    typing.workingDirectory = home.Path();
    return typing;
}

// What fish lists for each line, "candidate\tdescription" a line, from the completion `script`.
std::vector<std::vector<std::string>> FishLists(const std::string& script,
                                                const std::vector<std::string>& lines) {
    const TestFolder home;
    // Fish needs no terminal for this: "complete -C" prints the candidates for a given line. The
    // script's path is the first argument and the lines follow it, so neither has to be quoted.
    // The marker after each listing tells where the next begins, even when a listing is empty.
    std::vector<std::string> args = {
        "fish", "--no-config", "-c",
        "source $argv[1]; for line in $argv[2..-1]; complete -C $line; echo --end--; end",
        WriteText(home / "glyphoria-cli.fish", script)};
    args.insert(args.end(), lines.begin(), lines.end());
    const auto result = RunProgram(args, RunOptions{{}, {}, home.Path()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The last command run is the echo in the loop, so an error while the script is read would not
    // change the exit status; it shows only here.
    EXPECT_EQ(result.err, "");
    // Starts with one open list, and each marker opens another, so one empty list is left over at
    // the end and is popped below. Two lines give two markers, three lists, and two after the pop.
    std::vector<std::vector<std::string>> lists(1);
    for (const std::string& line : Lines(result.out)) {
        if (line == "--end--") {
            lists.emplace_back();
        } else {
            lists.back().push_back(line);
        }
    }
    lists.pop_back();
    EXPECT_EQ(lists.size(), lines.size()) << result.out;
    // After a mismatch has been reported, callers can still index by line without running past the
    // end.
    lists.resize(lines.size());
    return lists;
}

// The candidates of a fish listing (without their descriptions), sorted.
std::vector<std::string> FishCandidates(const std::vector<std::string>& listed) {
    std::vector<std::string> candidates;
    // A candidate without a description has no tab; find then gives npos and the whole line is
    // kept.
    for (const std::string& line : listed) candidates.push_back(line.substr(0, line.find('\t')));
    std::sort(candidates.begin(), candidates.end());
    return candidates;
}

// Typed in real bash and entered: file names with spaces stay one word, and a value with a ':'
// (which bash breaks words at) is completed after it.
TEST(CliCompletion, BashCompletesNamesWithSpacesAndValuesWithColons) {
    // The shell's own files go into home and the pictures into another folder, where the shell
    // works, so that the start-up files are never among the completed names.
    const TestFolder home, folder;
    ASSERT_TRUE(home.Made() && folder.Made());
    for (const char* name : {"my holiday photo.jpg", "my notes.txt", "pic:1.bmp"}) {
        WriteText(folder / name, "");
    }
    std::filesystem::create_directories(folder / "my folder");
    // The tab completes the word and the line feed enters it, so the result shows what the shell
    // really passes on. After -d only the folder fits, although two files also begin with "my".
    // With an open quote, as in "'p", completion has to close it, or the shell would wait for more
    // input instead of running the line.
    const struct {
        const char* typed;
        const char* ran;
    } cases[] = {
        {"glyphoria-cli my\\ h\t\n", "[my holiday photo.jpg]"},
        {"glyphoria-cli -o my\\ n\t\n", "[-o][my notes.txt]"},
        {"glyphoria-cli -d my\t\n", "[-d][my folder/]"},
        {"glyphoria-cli -o pic:\t\n", "[-o][pic:1.bmp]"},
        {"glyphoria-cli --match p\t\n", "[--match][perceptual]"},
        {"glyphoria-cli --match 'p\t\n", "[--match][perceptual]"},
        {"glyphoria-cli --bri\t\n", "[--bright]"},
        {"glyphoria-cli --list\t\n", "[--list-presets]"},
        {"glyphoria-cli --dither di\t\n", "[--dither][diffuse]"},
        {"glyphoria-cli --dither diffuse:\t\n", "[--dither][diffuse:0.5]"},
        {"glyphoria-cli --dither diffuse:0\t\n", "[--dither][diffuse:0.5]"},
        {"glyphoria-cli --colors 0-7,\t\n", "[--colors][0-7,15]"},
    };
    // One shell session serves all the cases, and screens[i] belongs to cases[i].
    std::vector<std::string> typed;
    for (const auto& c : cases) typed.push_back(c.typed);
    const auto screens =
        ShellScreens(Bash(home, Text(ReadFileBytes(kShare + ".bash")), folder.Path()), typed);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(Ran(screens[i]), cases[i].ran) << cases[i].typed;
    }
}

// zsh lists every option with its whole help, every choice of an option's value (where a ':' in
// a value once broke the script), and completes a value after its ':'.
TEST(CliCompletion, ZshListsWholeHelpsAndEveryChoice) {
    const TestFolder home;
    ASSERT_TRUE(home.Made());
    const auto options = CliOptionTable();
    std::vector<std::string> typed;
    for (const ConversionOption& option : options) {
        // The second key, ^U, clears the line after the listing, so the line feed enters an empty
        // line: nothing is run, but the next prompt gets its new number.
        typed.push_back(std::string("glyphoria-cli --") + option.name + "\x04\x15\n");  // ^D lists
    }
    // These point into options, which must stay unchanged until the checks below are done.
    std::vector<const ConversionOption*> withChoices;
    for (const ConversionOption& option : options) {
        if (option.choices == nullptr) continue;
        withChoices.push_back(&option);
        // The space after the name matters: with it zsh lists the values, without it the option
        // itself.
        typed.push_back(std::string("glyphoria-cli --") + option.name + " \x04\x15\n");
    }
    // In the last row the first tab completes the option and adds the space, so the "u" that
    // follows starts the value and the second tab completes it to "utf8".
    const struct {
        const char* typed;
        const char* ran;
    } completed[] = {
        {"glyphoria-cli --dither diffuse:\t\n", "[--dither][diffuse:0.5]"},
        {"glyphoria-cli --match c\t\n", "[--match][classic]"},
        {"glyphoria-cli --enc\tu\t\n", "[--encoding][utf8]"},
    };
    for (const auto& c : completed) typed.push_back(c.typed);
    const auto screens = ShellScreens(Zsh(home, Text(ReadFileBytes(kShare + ".zsh"))), typed);

    // The screens are read in the order the lines were typed: every option, then the options with
    // choices, then the completed lines. A group added above needs its loop at the same place
    // here.
    std::size_t at = 0;
    for (const ConversionOption& option : options) {
        const std::string& screen = screens[at++];
        EXPECT_TRUE(ZshDescribes(screen, std::string("--") + option.name, OneLineHelp(option)))
            << option.name << ":\n"
            << screen;
    }
    for (const ConversionOption* option : withChoices) {
        const std::string& screen = screens[at++];
        // An error in the script appears on the screen among the listed words, so it is looked for
        // by its text before the words are compared.
        EXPECT_EQ(screen.find("parse error"), std::string::npos) << screen;
        EXPECT_EQ(screen.find("not found"), std::string::npos) << screen;
        EXPECT_EQ(ListedWords(screen), ChoiceWords(*option)) << option->name << ":\n" << screen;
    }
    for (const auto& c : completed) EXPECT_EQ(Ran(screens[at++]), c.ran) << c.typed;
}

// fish lists every option with its whole help and every choice of an option's value.
TEST(CliCompletion, FishListsWholeHelpsAndEveryChoice) {
    const auto options = CliOptionTable();
    std::vector<std::string> lines;
    for (const ConversionOption& option : options) {
        lines.push_back(std::string("glyphoria-cli --") + option.name);
    }
    std::vector<const ConversionOption*> withChoices;
    for (const ConversionOption& option : options) {
        if (option.choices == nullptr) continue;
        withChoices.push_back(&option);
        // As in zsh, the space at the end asks for the option's values instead of its name.
        lines.push_back(std::string("glyphoria-cli --") + option.name + " ");
    }
    const struct {
        const char* line;
        std::vector<std::string> candidates;
    } prefixes[] = {
        {"glyphoria-cli --wid", {"--width"}},
        {"glyphoria-cli --match p", {"perceptual"}},
        {"glyphoria-cli --bright b", {"bold"}},
        {"glyphoria-cli --dither diffuse:", {"diffuse:0.5"}},
    };
    for (const auto& p : prefixes) lines.push_back(p.line);
    const auto lists = FishLists(Text(ReadFileBytes(kShare + ".fish")), lines);

    // The lists come back in the order the lines were added above, and this index walks through
    // all three groups.
    std::size_t at = 0;
    for (const ConversionOption& option : options) {
        const auto& listed = lists[at++];
        // Fish separates candidate and description with a tab, and the whole line has to match, so
        // a help text that was cut short would fail.
        const std::string described = std::string("--") + option.name + "\t" + OneLineHelp(option);
        EXPECT_TRUE(std::find(listed.begin(), listed.end(), described) != listed.end())
            << described << "\n"
            << testing::PrintToString(listed);
    }
    for (const ConversionOption* option : withChoices) {
        EXPECT_EQ(FishCandidates(lists[at++]), ChoiceWords(*option)) << option->name;
    }
    for (const auto& p : prefixes) EXPECT_EQ(FishCandidates(lists[at++]), p.candidates) << p.line;
}

// Values and helps with the characters each shell reads specially, in scripts made from a table
// of made-up options: bash and zsh complete each value to the word it is, fish lists them as they
// are, and zsh and fish show the help whole.
TEST(CliCompletion, ShellCharactersInValuesAndHelpsArriveAsTheyAre) {
    // The values of the first option are split at spaces, so none can contain one. The second
    // takes no value and has no choices; its help has a backslash right before the line break,
    // which has to come out as a backslash and a space once the lines are joined.
    static constexpr ConversionOption kOdd[] = {
        {"odd", 0, "VALUE",
         "diffuse:0.5 a:b:c it's sub$HOME cmd$(pwd) back\\slash glob[x]* 50% "
         "semi;colon&and|bar quote\"d brace{a,b} key=v ~home",
         OptionSection::Other, "a value for each character"},
        {"said", 0, nullptr, nullptr, OptionSection::Other,
         "it's \"quoted\": [a\\b] $HOME `pwd` 50%d ] \\\nand a second line"},
    };
    // Each beginning fits exactly one value, so a single tab completes it. The shell then reads
    // the line again: "su" must come out as [sub$HOME], which happens only if completion quoted
    // the "$", since otherwise the variable would be replaced. The tilde is typed with a backslash
    // so that it is not taken for the home folder.
    const struct {
        const char* typed;  // after "glyphoria-cli --odd "
        const char* value;
    } completed[] = {
        {"diffuse:", "diffuse:0.5"},
        {"a:b:", "a:b:c"},
        {"it", "it's"},
        {"su", "sub$HOME"},
        {"cm", "cmd$(pwd)"},
        {"ba", "back\\slash"},
        {"gl", "glob[x]*"},
        {"5", "50%"},
        {"se", "semi;colon&and|bar"},
        {"qu", "quote\"d"},
        {"br", "brace{a,b}"},
        {"ke", "key=v"},
        {"\\~", "~home"},
    };
    std::vector<std::string> typed;
    for (const auto& c : completed) {
        typed.push_back(std::string("glyphoria-cli --odd ") + c.typed + "\t\n");
    }
    const std::string said = OneLineHelp(kOdd[1]);

    {
        SCOPED_TRACE("bash");
        const TestFolder home, folder;
        const auto screens = ShellScreens(Bash(home, BashCompletion(kOdd), folder.Path()), typed);
        for (std::size_t i = 0; i < std::size(completed); ++i) {
            EXPECT_EQ(Ran(screens[i]), std::string("[--odd][") + completed[i].value + "]")
                << completed[i].typed;
        }
    }
    {
        SCOPED_TRACE("zsh");
        const TestFolder home;
        std::vector<std::string> zshTyped = typed;
        // This listing is added last, so the screens before it keep the same index as the
        // completed values and it is found with back().
        zshTyped.push_back("glyphoria-cli --sa\x04\x15\n");
        const auto screens = ShellScreens(Zsh(home, ZshCompletion(kOdd)), zshTyped);
        for (std::size_t i = 0; i < std::size(completed); ++i) {
            EXPECT_EQ(Ran(screens[i]), std::string("[--odd][") + completed[i].value + "]")
                << completed[i].typed;
        }
        EXPECT_TRUE(ZshDescribes(screens.back(), "--said", said)) << screens.back();
    }
    {
        SCOPED_TRACE("fish");
        const auto lists =
            FishLists(FishCompletion(kOdd), {"glyphoria-cli --odd ", "glyphoria-cli --sa"});
        EXPECT_EQ(FishCandidates(lists[0]), ChoiceWords(kOdd[0]));
        // The full list is compared, so "--said" must be the only candidate for "--sa".
        EXPECT_EQ(lists[1], std::vector<std::string>{"--said\t" + said});
    }
}

// A folder of pictures converted as the README shows: names from find -print0 through xargs,
// two at a time, each run writing into the output folder; a broken picture fails its run.
TEST(CliBatch, XargsRunsSeveralAtOnce) {
    const std::string folder = Folder("xargs");
    std::string names;
    for (const char* name : {"a b.bmp", "c.bmp", "d e f.bmp", "g.bmp", "h.bmp"}) {
        names += WriteTempFile(std::string("xargs/in/") + name, PatternFixture(24, 40, 30).Bytes());
        // Each name ends with a zero byte, which "xargs -0" splits at, so the spaces in the names
        // do no harm. Appending it as a character keeps it; as a C string it would add nothing.
        names += '\0';
    }
    // Five names at two to a run make three runs, the last with one picture, and at most two go on
    // at once. The test does not make the output folder, so runs started together may both have
    // to.
    const std::vector<std::string> xargs = {"xargs", "-0", "-P", "2",  "-n", "2",
                                            kCli,    "-q", "-w", "20", "-d", folder + "/out"};
    const auto result = RunProgram(xargs, RunOptions{names, {}, {}});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    for (const char* made : {"a b", "c", "d e f", "g", "h"}) {
        EXPECT_GT(ReadFileBytes(folder + "/out/" + made + ".ans").size(), 0u) << made;
        EXPECT_TRUE(std::filesystem::exists(folder + "/out/" + made + ".bmp")) << made;
    }
    // The file starts with the two letters of a BMP but ends after four bytes, so it is refused
    // for its contents and not for its name.
    const std::string broken = WriteTempFile("xargs/in/broken.bmp", {'B', 'M', 1, 2});
    const auto failed = RunProgram(xargs, RunOptions{names + broken + '\0', {}, {}});
    EXPECT_EQ(failed.exitCode, 123);  // xargs: some run exited with 1..125
    EXPECT_NE(failed.err.find("broken.bmp"), std::string::npos) << failed.err;
}

}  // namespace

}  // namespace glyphoria

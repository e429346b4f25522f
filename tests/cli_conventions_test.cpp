// glyphoria-cli as people at a terminal use it: the defaults, colour lists, pipes that leave no
// file behind, terminal colours, the option parser's conventions, --bg, fitting without a
// terminal, pipes named on the command line, several pictures shown, completions and batches.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
#include "tests/bmp_fixture.h"
#include "tests/run_program.h"

namespace glyphoria {

namespace {

const std::string kCli = std::string(GLYPHORIA_BUILD_DIR) + "/glyphoria-cli";
const std::string kSample = std::string(GLYPHORIA_SOURCE_DIR) + "/samples/sample.bmp";
const std::vector<std::string> kDesktopDefaults = {"--colors", "0,15",    "--preset",
                                                   "2",        "--match", "classic"};

std::string Text(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// The empty .keep is written so that the folder exists; it stays there, so a test that lists the
// folder must allow for it. Calling this twice with one name gives the same folder, with whatever
// earlier cases left in it.
std::string Folder(const std::string& name) {
    return std::filesystem::path(WriteTempFile(name + "/.keep", {})).parent_path().string();
}

// Puts the program's path in front, as RunProgram takes the whole argument list. A folder given
// here is where the run's relative output names land, such as named.bmp; the first two fields of
// RunOptions stay empty.
ProgramResult Cli(std::vector<std::string> args, const std::string& folder = {}) {
    args.insert(args.begin(), kCli);
    return RunProgram(args, RunOptions{{}, {}, folder});
}

// Takes the first list by value, so the caller's own list is unchanged. The order is kept, which
// lets nested calls put options first and the picture last.
std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The palette entries (foreground + 8 when bright, and background) the engine's text uses.
std::set<int> PaletteEntriesOf(const std::string& gbkText) {
    std::set<int> entries;
    // Matches the file form of a colour change: a doubled escape, then an optional "1;" for
    // bright, the background and the foreground. Group 1 takes part in the match only when the
    // foreground is bright.
    static const std::regex sequence("\x1b\x1b\\[0;(1;)?4([0-7]);3([0-7])m");
    for (auto it = std::sregex_iterator(gbkText.begin(), gbkText.end(), sequence);
         it != std::sregex_iterator(); ++it) {
        // The group is one digit from 0 to 7, so subtracting '0' gives the entry. A background has
        // no bright form and can't add 8.
        entries.insert((*it)[2].str()[0] - '0');
        // For "0;1;43;37" the background gives 3 and the bright foreground gives 7 + 8 = 15;
        // without the "1;" the foreground would give 7.
        entries.insert((*it)[3].str()[0] - '0' + ((*it)[1].matched ? 8 : 0));
    }
    return entries;
}

// Runs the sample at 40 columns with the text on standard output, so two option lists can be
// compared by their bytes. The check is an EXPECT because ASSERT can't be used in a function that
// returns a value; after a failed run the caller still gets whatever was printed.
std::string Art(const std::vector<std::string>& args) {
    const auto result = Cli(With({"-q", "-w", "40", "-o", "-"}, With(args, {kSample})));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return result.out;
}

// Sets environment variables for one scope and puts the old values back after it.
class ScopedEnvironment {
  public:
    // A null value removes the variable for the scope, which differs from setting it to an empty
    // string. List each name once: the old values are put back in list order, so a second entry
    // for a name would restore what the first one had set.
    ScopedEnvironment(std::vector<std::pair<std::string, const char*>> values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name.c_str());
            // The old value is copied into a string before the variable changes, since the pointer
            // from getenv may not outlive a setenv or unsetenv of that name.
            m_saved.emplace_back(name,
                                 old != nullptr ? std::optional<std::string>(old) : std::nullopt);
            if (value != nullptr) {
                ::setenv(name.c_str(), value, 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }
    // Variables that did not exist before are removed again rather than left empty, so later tests
    // and the programs they run see the same environment as before.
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
    // nullopt marks a variable that was not set; an empty string is a real old value.
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST(CliDefaults, UseEveryColourAndTheLargerBlockSet) {
    const std::string defaults = Art({});
    // More than two entries means the default is not limited to a black and white pair.
    EXPECT_GT(PaletteEntriesOf(defaults).size(), 2u);
    // Spelling out all three defaults must give the same bytes, so a change to any of them that
    // alters the sample's art is noticed here.
    EXPECT_EQ(defaults, Art({"--colors", "all", "--preset", "3", "--match", "perceptual"}));
    const std::string desktop = Art(kDesktopDefaults);
    // The older settings are checked for exactly the two colours asked for, background and
    // foreground together.
    EXPECT_EQ(PaletteEntriesOf(desktop), (std::set<int>{0, 15}));
    EXPECT_NE(defaults, desktop);
}

TEST(CliColors, AllRangesAndNamesNameTheSameEntries) {
    // Each list is checked against another spelling of the same entries by converting with both.
    // Names can be range ends, and both ends count: red-cyan is 1 to 6, and white adds 7.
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
    // The comparisons above only show that two spellings agree; this one ties the names to actual
    // entries in the output.
    EXPECT_EQ(PaletteEntriesOf(Art({"--colors", "black,bright-white"})), (std::set<int>{0, 15}));
    // These are malformed lists: an entry past 15, a falling range, an unknown name, a hexadecimal
    // number, an open range, empty items and a stray space. They end with status 2, unlike
    // well-formed lists that can't be used for a conversion, which end with 1.
    for (const char* refused : {"0-16", "7-3", "purple", "0x1", "0-", "1,,2", " 1", "all,"}) {
        const auto result = Cli({"-w", "40", "-o", "-", "--colors", refused, kSample});
        EXPECT_EQ(result.exitCode, 2) << refused;
        EXPECT_NE(result.err.find("--colors needs"), std::string::npos) << result.err;
    }
}

// These lists parse, but no art can be made from them: 4 is a single colour, and 8 and 15 are both
// above the background range 0..7. The whole error text is compared, so an added usage hint or
// progress line would fail the test.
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
        // Every case gets the same folder, so a file left by one case would be seen by the next.
        const std::string folder = Folder("pipe-files");
        const auto result = Cli(With({"-q", "-w", "40"}, c.args), folder);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(result.out.find("\x1b\x1b[0;"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(folder + "/ascii.bmp"));
        EXPECT_FALSE(std::filesystem::exists(folder + "/ascii.ans"));
        // Compared in both directions: the picture must exist when --bmp names it and must be
        // absent otherwise.
        EXPECT_EQ(std::filesystem::exists(folder + "/named.bmp"), c.bmpWritten);
        // Clears the file for later cases. Removing a file that is not there is no error, so the
        // first two cases pass through here too.
        std::filesystem::remove(folder + "/named.bmp");
    }
}

// Calls the converter of the text directly. In the Colors form a bright foreground moves up by 60,
// so "1;" with 31 becomes 91; the Bold form keeps "1;" and 31..37. Ordinary foregrounds are the
// same in both. Doubled escapes become single, and a reset goes before each line end, which loses
// its carriage return.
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
    // The two patterns exclude each other: one wants a foreground from 90 to 97, the other "1;"
    // with 30 to 37. Both expect the single escape of terminal text.
    const std::regex ninety("\x1b\\[0;4[0-7];9[0-7]m");
    const std::regex bold("\x1b\\[0;1;4[0-7];3[0-7]m");
    const std::string gbk = Art({});
    // Without a bright foreground in the sample's art, neither pattern could ever match and the
    // checks below would say nothing about --bright.
    ASSERT_NE(gbk.find("\x1b\x1b[0;1;"), std::string::npos);  // the art has bright foregrounds
    EXPECT_EQ(Art({"--bright", "bold"}), gbk);
    EXPECT_EQ(Art({"--bright", "colors"}), gbk);
    for (const auto& form : std::vector<std::vector<std::string>>{{}, {"--bright", "bold"}}) {
        // An empty list stands for the default, which has to behave as the colors form.
        const bool isBold = !form.empty();
        const auto printed = Cli(With({"-p", "-w", "40"}, With(form, {kSample})));
        const auto utf8 =
            Cli(With({"-q", "-w", "40", "--encoding", "utf8", "-o", "-"}, With(form, {kSample})));
        ASSERT_EQ(printed.exitCode, 0) << printed.err;
        // Only standard output is compared, so it doesn't matter that the printing run lacks -q.
        EXPECT_EQ(printed.out, utf8.out);
        EXPECT_EQ(std::regex_search(printed.out, ninety), !isBold);
        EXPECT_EQ(std::regex_search(printed.out, bold), isBold);
    }
}

TEST(CliParser, BundlesPrefixesAndStrictNumbers) {
    const struct {
        std::vector<std::string> args;
        bool accepted;
        // Left empty for accepted lines: searching for an empty string succeeds at position 0, so
        // the same check serves both kinds of row.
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
        // Parses within the test process, so no picture is opened and p.bmp need not exist.
        const CliParseResult parsed = ParseCommandLine(c.args);
        EXPECT_EQ(parsed.options.has_value(), c.accepted) << parsed.error;
        EXPECT_NE(parsed.error.find(c.reason), std::string::npos) << parsed.error;
    }
    // In -pqw40 the letters p and q are flags, and w takes the rest, 40, as its value. After "--"
    // nothing is an option, so -b.bmp becomes the second picture despite its dash.
    const auto bundled = ParseCommandLine({"-pqw40", "a.bmp", "--", "-b.bmp"});
    ASSERT_TRUE(bundled.options) << bundled.error;
    EXPECT_TRUE(bundled.options->print && bundled.options->quiet);
    EXPECT_EQ(bundled.options->artSize.columns, 40);
    EXPECT_EQ(bundled.options->picturePaths, (std::vector<std::string>{"a.bmp", "-b.bmp"}));
    // The parser starts afresh on every call.
    const auto again = ParseCommandLine({"--wid", "60", "b.bmp"});
    ASSERT_TRUE(again.options) << again.error;
    EXPECT_EQ(again.options->artSize.columns, 60);
    // The call before this one set print, so a true value here would mean that state had leaked
    // between calls.
    EXPECT_FALSE(again.options->print);
    EXPECT_EQ(again.options->picturePaths, (std::vector<std::string>{"b.bmp"}));
}

TEST(CliParser, TheProgramTakesBundlesAndPrefixes) {
    const auto bundled = Cli({"-pqw40", kSample});
    EXPECT_EQ(bundled.exitCode, 0) << bundled.err;
    // The bundled letters and the full names must print the same art, which shows that the program
    // really uses the parser tested above.
    EXPECT_EQ(bundled.out, Cli({"--print", "--quiet", "--width", "40", kSample}).out);
    const auto refused = Cli({"--x-rate", "0x10", kSample});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.err, "glyphoria-cli: --x-rate needs a number, not '0x10' (see --help)\n");
}

TEST(CliBackground, TransparentPartsLieOnTheChosenColour) {
    // The empty file only reserves the path; ImageMagick's convert then overwrites it with a fully
    // transparent picture.
    const std::string png = WriteTempFile("bg/transparent.png", {});
    ASSERT_EQ(RunProgram({"convert", "-size", "28x28", "xc:none", png}).exitCode, 0);
    // Passing an empty list leaves --bg out, which gives the default to compare with white.
    const auto art = [&](const std::vector<std::string>& bg) {
        const auto result = Cli(With({"-q", "-w", "4", "-o", "-"}, With(bg, {png})));
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return result.out;
    };
    const std::string white = art({});
    const std::string black = art({"--bg", "black"});
    EXPECT_EQ(white, art({"--bg", "white"}));
    EXPECT_EQ(white, art({"--bg", "#ffffff"}));
    EXPECT_EQ(black, art({"--bg", "000000"}));
    // Entry 15 can only come from a bright foreground, since backgrounds stop at 7. White cells
    // are therefore drawn by their characters, and their background may add another entry; hence a
    // count and not an exact set.
    EXPECT_EQ(PaletteEntriesOf(white).count(15), 1u);        // white cells
    EXPECT_EQ(PaletteEntriesOf(black), (std::set<int>{0}));  // every cell black
    // Three-digit hex, an unknown name, digits that are not hex and an empty value are refused as
    // command-line errors.
    for (const char* refused : {"#fff", "grey", "#gg0000", ""}) {
        EXPECT_EQ(Cli({"--bg", refused, "-o", "-", png}).exitCode, 2) << refused;
    }
}

TEST(CliFit, WithoutATerminalColumnsAndLinesThenEightyByTwentyFour) {
    // With 11 lines the art may take 10, as one line is left free. With 61 columns and 40 lines
    // the width is the limit: the sample is 80 by 28 at full size, so 60 columns give 28 * 60 / 80
    // = 21 rows. A COLUMNS value such as 0x40 is not read as a number and counts as no size at
    // all.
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
        // Must be set before the program starts, as it inherits these variables. The old values
        // return at the end of each case.
        const ScopedEnvironment environment({{"COLUMNS", c.columns}, {"LINES", c.lines}});
        for (const auto& fit :
             std::vector<std::vector<std::string>>{{"-p"}, {"-p", "--fit-terminal"}}) {
            const auto result = Cli(With(fit, {kSample}));
            ASSERT_EQ(result.exitCode, 0) << result.err;
            std::vector<std::string> lines;
            std::stringstream text(result.out);
            for (std::string line; std::getline(text, line);) lines.push_back(line);
            // An upper bound only: the art may be shorter than the space it is given.
            EXPECT_LE(static_cast<int>(lines.size()), c.artRows);
            // The note about the assumed size is expected only when neither variable gives a
            // usable one.
            const bool noted = result.err.find("fitting 80 x 24") != std::string::npos;
            EXPECT_EQ(noted, c.noted) << result.err;
        }
    }
}

// A named pipe, written by a thread of the test: the program reads it as a stream.
TEST(CliStreams, ANamedPipeIsReadLikeStandardInput) {
    const std::string folder = Folder("fifo");
    const std::string fifo = folder + "/picture pipe";
    // A pipe left by an earlier run would make mkfifo fail, because it refuses an existing path.
    std::filesystem::remove(fifo);
    // Checked before the thread starts: an ASSERT returns from the test, and leaving while the
    // thread is still joinable would end the whole test program.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::vector<std::uint8_t> picture = ReadFileBytes(kSample);
    // The writer needs its own thread because opening a pipe for writing waits for a reader, while
    // Cli returns only after the program has ended.
    std::thread writer([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);  // until the program opens it
        if (fd < 0) return;
        std::size_t written = 0;
        // One write may take only part of the data, so the loop goes on from where the last one
        // stopped.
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
    // The open was non-blocking so that it returns even with no writer present. Blocking mode is
    // then restored, as otherwise a read from an empty pipe would fail at once and the loop would
    // stop before the writer was done.
    if (rest >= 0) {
        ::fcntl(rest, F_SETFL, 0);
        char buffer[4096];
        while (::read(rest, buffer, sizeof buffer) > 0) {
        }
        ::close(rest);
    }
    // Joined before the next ASSERT, for the same reason that mkfifo was checked before the thread
    // began.
    writer.join();
    ASSERT_EQ(fromPipe.exitCode, 0) << fromPipe.err;
    EXPECT_EQ(fromPipe.out, Art({}));
}

TEST(CliStreams, ProcessSubstitutionIsReadLikeStandardInput) {
    // bash is named because <( ) is not part of plain sh. The second "bash" becomes $0, so the
    // program is $1 and the sample $2; passing the paths as arguments avoids quoting them inside
    // the script.
    const auto result =
        RunProgram({"bash", "-c", "\"$1\" -q -w 40 -o - <(cat \"$2\")", "bash", kCli, kSample});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, Art({}));
}

TEST(CliPrint, SeveralPicturesOneUnderAnotherUnderTheirNames) {
    const std::string folder = Folder("several");
    const std::string small =
        WriteTempFile("several-in/small one.bmp", PatternFixture(24, 60, 40).Bytes());
    const auto result = Cli({"-p", "-w", "20", kSample, small}, folder);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string first = "==> " + kSample + " <==\n";
    const std::string second = "==> " + small + " <==\n";
    // The first heading must be at offset 0, with no blank line or other text before it.
    ASSERT_EQ(result.out.find(first), 0u) << result.out.substr(0, 200);
    const std::size_t secondAt = result.out.find(second);
    ASSERT_NE(secondAt, std::string::npos);
    // What lies between the headings must equal a run with that picture alone, so a single picture
    // gets no heading and several add no separator.
    EXPECT_EQ(result.out.substr(first.size(), secondAt - first.size()),
              Cli({"-p", "-w", "20", kSample}).out);
    EXPECT_EQ(result.out.substr(secondAt + second.size()), Cli({"-p", "-w", "20", small}).out);
    // The folder was the run's working directory, and .keep is the file that made it.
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
    // The program has to print the preset list exactly, with nothing added around it.
    EXPECT_EQ(presets.out, PresetList());
    EXPECT_NE(presets.out.find("2 blocks (色块): █◢◣◥◤▏▎▍▌▋▊▉▇▆▅▄▃▂▁▕"), std::string::npos)
        << presets.out;
    // Every option of the table is in --help, the man page and every completion.
    for (const ConversionOption& option : CliOptionTable()) {
        const std::string name = std::string("--") + option.name;
        EXPECT_NE(help.out.find(name), std::string::npos) << name;
        std::string roff;
        // The man page writes a hyphen as \- so that it stays a plain minus sign; --bg is
        // therefore searched for as \-\-bg.
        for (const char c : name) roff += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(ManPage().find(roff), std::string::npos) << name;
        EXPECT_NE(BashCompletion().find(name), std::string::npos) << name;
        EXPECT_NE(ZshCompletion().find(name), std::string::npos) << name;
        // fish declares long options as -l and the name without its dashes.
        EXPECT_NE(FishCompletion().find(std::string("-l ") + option.name), std::string::npos);
    }
}

TEST(CliDiscovery, InstalledFilesAreTheOnesMadeFromTheTable) {
    // The common stem of the four installed files; each extension is added to it. They are
    // compared byte for byte with freshly made text, so a hand edit or a changed option table
    // shows up.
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
    for (const auto& file : files) {
        // After an option changes: build/glyphoria-cli-share man > cli/share/glyphoria-cli.1 ...
        EXPECT_EQ(Text(ReadFileBytes(share + file.extension)), file.made) << file.extension;
    }
}

// Runs the bash completion in `folder` for the words typed so far; the candidates, one a line.
std::vector<std::string> BashCandidates(const std::string& folder,
                                        const std::vector<std::string>& words) {
    const std::string script = std::string(GLYPHORIA_SOURCE_DIR) + "/cli/share/glyphoria-cli.bash";
    // The script path arrives as $1 and is shifted away, leaving the typed words. COMP_CWORD is
    // then the index of the last one: for glyphoria-cli, -o, "my n" it is 2. The function is
    // called directly, as bash would do on Tab, and its COMPREPLY is printed.
    std::vector<std::string> args = {
        "bash",
        "--norc",
        "--noprofile",
        "-c",
        "source \"$1\"; shift; COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); _glyphoria_cli; "
        "printf '%s\\n' \"${COMPREPLY[@]}\"",
        "bash",
        script};
    args.insert(args.end(), words.begin(), words.end());
    // Run inside the folder, because file names are completed relative to the working directory.
    const auto result = RunProgram(args, RunOptions{{}, {}, folder});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> lines;
    std::stringstream text(result.out);
    for (std::string line; std::getline(text, line);) {
        // With no candidates printf still prints one empty line, which must not count as a
        // candidate.
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

TEST(CliCompletion, BashKeepsNamesWithSpacesWhole) {
    const std::string folder = Folder("completion");
    WriteTempFile("completion/my holiday photo.jpg", {});
    WriteTempFile("completion/my notes.txt", {});
    std::filesystem::create_directories(folder + "/my folder");
    // Three names begin with "my", yet -d offers just the folder, while -o with "my n" finds the
    // text file. A name split at its spaces would come back as several candidates and fail the
    // comparison.
    const struct {
        std::vector<std::string> words;
        std::vector<std::string> candidates;
    } cases[] = {
        {{"glyphoria-cli", "my h"}, {"my holiday photo.jpg"}},
        {{"glyphoria-cli", "-o", "my n"}, {"my notes.txt"}},
        {{"glyphoria-cli", "-d", "my"}, {"my folder"}},
        {{"glyphoria-cli", "--match", "p"}, {"perceptual"}},
        {{"glyphoria-cli", "--bri"}, {"--bright"}},
        {{"glyphoria-cli", "--list"}, {"--list-presets"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words.back());
        EXPECT_EQ(BashCandidates(folder, c.words), c.candidates);
    }
}

// fish runs its completion for options and their values; zsh at least reads its script.
TEST(CliCompletion, FishCompletesAndZshReadsItsScript) {
    const std::string share = std::string(GLYPHORIA_SOURCE_DIR) + "/cli/share/glyphoria-cli";
    const struct {
        const char* line;
        // fish prints a candidate, a tab and its description. Including the tab makes sure that
        // the candidate ends there and is not merely a longer word with the same start.
        const char* first;
    } cases[] = {
        {"glyphoria-cli --wid", "--width\t"},
        {"glyphoria-cli --match p", "perceptual\t"},
        {"glyphoria-cli --bright b", "bold\t"},
    };
    for (const auto& c : cases) {
        const auto result =
            RunProgram({"fish", "--no-config", "-c", "source $argv[1]; complete -C $argv[2]",
                        share + ".fish", c.line});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // output begins with the expected candidate.
        EXPECT_EQ(result.out.rfind(c.first, 0), 0u) << c.line << ": " << result.out;
    }
    // The -n option makes zsh parse the script without running it, so this finds syntax errors
    // only.
    const auto zsh = RunProgram({"zsh", "-n", share + ".zsh"});
    EXPECT_EQ(zsh.exitCode, 0) << zsh.err;
}

// A folder of pictures converted as the README shows: names from find -print0 through xargs,
// two at a time, each run writing into the output folder; a broken picture fails its run.
TEST(CliBatch, XargsRunsSeveralAtOnce) {
    const std::string folder = Folder("xargs");
    std::string names;
    for (const char* name : {"a b.bmp", "c.bmp", "d e f.bmp", "g.bmp", "h.bmp"}) {
        names += WriteTempFile(std::string("xargs/in/") + name, PatternFixture(24, 40, 30).Bytes());
        // Added as a character: appending the string "\0" would add nothing. The zero byte ends
        // each name, so the spaces in "a b.bmp" don't split it.
        names += '\0';
    }
    // Two names go to each run and at most two runs work at once, so five pictures need three
    // runs, the last with one picture. All of them share one output folder.
    const std::vector<std::string> xargs = {"xargs", "-0", "-P", "2",  "-n", "2",
                                            kCli,    "-q", "-w", "20", "-d", folder + "/out"};
    const auto result = RunProgram(xargs, RunOptions{names, {}, {}});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Each result keeps its picture's name, with the extension replaced by .ans and .bmp.
    for (const char* made : {"a b", "c", "d e f", "g", "h"}) {
        EXPECT_GT(ReadFileBytes(folder + "/out/" + made + ".ans").size(), 0u) << made;
        EXPECT_TRUE(std::filesystem::exists(folder + "/out/" + made + ".bmp")) << made;
    }
    // The file has the BMP signature but stops after four bytes, far short of a header.
    const std::string broken = WriteTempFile("xargs/in/broken.bmp", {'B', 'M', 1, 2});
    // The broken picture is the sixth name, so it shares the third run with h.bmp while the other
    // two runs get good pictures.
    const auto failed = RunProgram(xargs, RunOptions{names + broken + '\0', {}, {}});
    EXPECT_EQ(failed.exitCode, 123);  // xargs: some run exited with 1..125
    EXPECT_NE(failed.err.find("broken.bmp"), std::string::npos) << failed.err;
}

}  // namespace

}  // namespace glyphoria

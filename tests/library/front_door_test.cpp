// One settings value behind every program: the library and glyphoria-cli accept and refuse the
// same settings with the same reasons, an empty character set means spaces in both, the size
// options exclude each other, and the C header lists exactly the options of the table.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "glyphoria/glyphoria.h"
#include "glyphoria/glyphoria.hpp"
#include "tests/support/run_program.h"

namespace glyphoria {

namespace {

const std::string kCli = std::string(GLYPHORIA_BUILD_DIR) + "/glyphoria-cli";
const std::string kSample = std::string(GLYPHORIA_SOURCE_DIR) + "/samples/sample.bmp";

ProgramResult Cli(std::vector<std::string> args) {
    args.insert(args.begin(), kCli);
    return RunProgram(args);
}

std::string FileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string TempPath(const std::string& name) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("glyphoria-front-door-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

// The library's GBK text of the sample with `options` set, or its error after a refusal.
struct LibraryResult {
    bool converted = false;
    std::string text;
    std::string error;
};

LibraryResult LibraryConvert(const std::vector<std::pair<std::string, std::string>>& options,
                             const std::string& picture = kSample) {
    Converter converter;
    for (const auto& [name, value] : options) {
        if (!converter.Set(name, value)) return {false, {}, converter.Error()};
    }
    if (!converter.ConvertFile(picture)) return {false, {}, converter.Error()};
    return {true, converter.Text(Encoding::Gbk), {}};
}

// The characters of a GBK art text without its escape sequences and line ends.
std::string CharactersOf(const std::string& text) {
    std::string characters;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\x1b') {
            while (i < text.size() && text[i] != 'm') ++i;
        } else if (text[i] != '\r' && text[i] != '\n') {
            characters += text[i];
        }
    }
    return characters;
}

TEST(FrontDoor, ColourChoicesAreRefusedAlikeWithTheSameReason) {
    const struct {
        const char* colors;
        bool usable;
    } cases[] = {
        {"15", false}, {"8-15", false}, {"4", false},  {"8,15", false}, {"9-15", false},
        {"0", false},  {"0,15", true},  {"1,8", true}, {"0-7", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colors);
        const ProgramResult cli =
            Cli({"-q", "-w", "40", "-o", "-", "--no-bmp", "--colors", c.colors, kSample});
        const LibraryResult library = LibraryConvert({{"width", "40"}, {"colors", c.colors}});
        EXPECT_EQ(library.converted, c.usable) << library.error;
        EXPECT_EQ(cli.exitCode, c.usable ? 0 : 1) << cli.err;
        if (c.usable) {
            EXPECT_EQ(library.text, cli.out);
        } else {
            EXPECT_EQ(cli.out, "");
            EXPECT_EQ(cli.err, "glyphoria-cli: --" + library.error + "\n");
        }
    }
}

TEST(FrontDoor, AnEmptyCharacterSetIsSpacesOnly) {
    const std::string emptyFile = TempPath("empty-set.txt");
    std::ofstream(emptyFile).close();
    const std::vector<std::vector<std::string>> ways = {
        {"--charset", ""}, {"--charset-file", emptyFile}, {"--preset", "2", "--charset", ""}};
    const LibraryResult library = LibraryConvert({{"width", "40"}, {"charset", ""}});
    ASSERT_TRUE(library.converted) << library.error;
    const std::string characters = CharactersOf(library.text);
    ASSERT_FALSE(characters.empty());
    EXPECT_EQ(characters.find_first_not_of(' '), std::string::npos) << characters;
    // A mosaic of background colours, not the default set's blocks.
    EXPECT_NE(library.text, LibraryConvert({{"width", "40"}}).text);
    for (const auto& way : ways) {
        SCOPED_TRACE(way[1]);
        std::vector<std::string> args = {"-q", "-w", "40", "-o", "-", "--no-bmp"};
        args.insert(args.end(), way.begin(), way.end());
        args.push_back(kSample);
        const ProgramResult cli = Cli(args);
        ASSERT_EQ(cli.exitCode, 0) << cli.err;
        EXPECT_EQ(cli.out, library.text);
    }
}

TEST(FrontDoor, SizeOptionsExcludeEachOther) {
    const struct {
        std::vector<std::string> args;
        const char* reason;  // empty: accepted
    } cases[] = {
        {{"-w", "80", "-H", "20"}, "--width and --height cannot be combined"},
        {{"-H", "20", "-w", "80"}, "--height and --width cannot be combined"},
        {{"-w", "80", "-s", "80x20"}, "--width and --size cannot be combined"},
        {{"-s", "80x20", "-H", "10"}, "--size and --height cannot be combined"},
        {{"--fit-terminal", "-w", "80"}, "--fit-terminal and --width cannot be combined"},
        {{"-H", "20", "--x-rate", "1"}, "--x-rate/--y-rate cannot be combined"},
        {{"-w", "80", "-w", "40"}, ""},
        {{"-s", "80x20", "--size", "40x10"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[2]);
        std::vector<std::string> args = {"-q", "-o", "-", "--no-bmp"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back(kSample);
        const ProgramResult cli = Cli(args);
        if (*c.reason == '\0') {
            EXPECT_EQ(cli.exitCode, 0) << cli.err;
            const std::string firstLine = cli.out.substr(0, cli.out.find("\r\n"));
            EXPECT_FALSE(firstLine.empty());
            continue;
        }
        EXPECT_EQ(cli.exitCode, 2);
        EXPECT_EQ(cli.err.find(std::string("glyphoria-cli: ") + c.reason), 0u) << cli.err;
        EXPECT_EQ(cli.out, "");
    }
    // The library, whose options are set one at a time, refuses the second size the same way.
    const LibraryResult library = LibraryConvert({{"width", "80"}, {"height", "20"}});
    EXPECT_FALSE(library.converted);
    EXPECT_EQ(library.error.find("width and height cannot be combined"), 0u) << library.error;
    // The last of one size option wins: 40 columns, as -w 40 alone.
    EXPECT_EQ(Cli({"-q", "-o", "-", "--no-bmp", "-w", "80", "-w", "40", kSample}).out,
              Cli({"-q", "-o", "-", "--no-bmp", "-w", "40", kSample}).out);
}

TEST(FrontDoor, SpellingsOfOneValueGiveTheSameArt) {
    const struct {
        std::vector<std::string> one, other;
    } cases[] = {
        {{"--encoding", "utf-8"}, {"--encoding", "utf8"}},
        {{"--bg", "red"}, {"--bg", "#800000"}},
        {{"--bg", "bright-blue"}, {"--bg", "0000ff"}},
        {{"--bg", "white"}, {"--bg", "#FFFFFF"}},
    };
    // A picture with a transparent half, so that the colour under it shows.
    const std::string png = TempPath("half-transparent.png");
    ASSERT_EQ(RunProgram({"convert", "-size", "56x28", "xc:none", "-fill", "#208040", "-draw",
                          "rectangle 0,0 27,27", png})
                  .exitCode,
              0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.one[1]);
        const auto run = [&](const std::vector<std::string>& spelling) {
            std::vector<std::string> args = {"-q", "-w", "8", "-o", "-", "--no-bmp"};
            args.insert(args.end(), spelling.begin(), spelling.end());
            args.push_back(png);
            return Cli(args);
        };
        const ProgramResult one = run(c.one), other = run(c.other);
        ASSERT_EQ(one.exitCode, 0) << one.err;
        EXPECT_EQ(one.out, other.out);
    }
    EXPECT_NE(Cli({"-q", "-w", "8", "-o", "-", "--no-bmp", "--bg", "red", png}).out,
              Cli({"-q", "-w", "8", "-o", "-", "--no-bmp", "--bg", "white", png}).out);
}

// The library's art, as text, picture file and size, is what glyphoria-cli writes for the same
// options.
TEST(FrontDoor, TheLibraryGivesTheCommandLinesFiles) {
    const std::string ans = TempPath("cli.ans"), bmp = TempPath("cli.bmp");
    ASSERT_EQ(
        Cli({"-q", "-w", "60", "--dither", "diffuse", "-o", ans, "--bmp", bmp, kSample}).exitCode,
        0);
    Converter converter;
    ASSERT_TRUE(converter.Set("width", "60") && converter.Set("dither", "diffuse"));
    ASSERT_TRUE(converter.ConvertFile(kSample)) << converter.Error();
    const std::string text = FileText(ans);
    EXPECT_EQ(converter.Text(Encoding::Gbk), text);
    EXPECT_EQ(converter.ArtBmp(), FileText(bmp));
    EXPECT_EQ(converter.Columns(), 60);
    EXPECT_EQ(converter.Rows(), std::count(text.begin(), text.end(), '\n'));
    // Written by the library itself, the same files.
    const std::string libraryAns = TempPath("library.ans"), libraryBmp = TempPath("library.bmp");
    ASSERT_TRUE(converter.WriteText(libraryAns, Encoding::Gbk) && converter.WriteArtBmp(libraryBmp))
        << converter.Error();
    EXPECT_EQ(FileText(libraryAns), FileText(ans));
    EXPECT_EQ(FileText(libraryBmp), FileText(bmp));
    EXPECT_FALSE(converter.WriteText(TempPath("no-folder/art.ans"), Encoding::Gbk));
    EXPECT_EQ(converter.Error().find(TempPath("no-folder/art.ans") + ": "), 0u)
        << converter.Error();
}

// The option list in the C header's comment on glyphoria_set, name and value as --help shows them.
std::vector<std::string> HeaderOptionList() {
    const std::string header =
        FileText(std::string(GLYPHORIA_SOURCE_DIR) + "/include/glyphoria/glyphoria.h");
    const std::string start = "glyphoria-cli --help shows them:\n";
    std::size_t at = header.find(start);
    if (at == std::string::npos) return {};
    at += start.size();
    const std::size_t end = header.find("\n * for example", at);
    std::string list;
    std::istringstream lines(header.substr(at, end - at));
    for (std::string line; std::getline(lines, line);) list += line.substr(line.find('*') + 1);
    std::vector<std::string> entries;
    std::istringstream items(list);
    for (std::string item; std::getline(items, item, ',');) {
        item.erase(0, item.find_first_not_of(' '));
        item.erase(item.find_last_not_of(' ') + 1);
        entries.push_back(item);
    }
    return entries;
}

// Each option as "name VALUE" (a switch by its name alone), read from glyphoria-cli --help.
std::vector<std::string> HelpOptionList() {
    const std::vector<std::string> settings = OptionNames();
    std::vector<std::string> entries;
    std::istringstream help(Cli({"--help"}).out);
    for (std::string line; std::getline(help, line);) {
        const std::size_t dashes = line.find("--");
        if (line.rfind("  ", 0) != 0 || dashes == std::string::npos || dashes > 8) continue;
        std::istringstream words(line.substr(dashes + 2));
        std::string name, value;
        words >> name >> value;
        if (std::find(settings.begin(), settings.end(), name) == settings.end()) {
            continue;  // the command line's own options
        }
        const bool valued =
            !value.empty() &&
            value.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZx") == std::string::npos;
        entries.push_back(valued ? name + " " + value : name);
    }
    return entries;
}

TEST(FrontDoor, TheHeaderListsTheOptionTable) {
    const std::vector<std::string> header = HeaderOptionList();
    ASSERT_FALSE(header.empty());
    EXPECT_EQ(header, HelpOptionList()) << "scripts/refresh-generated.sh writes the list anew";
    std::vector<std::string> names;
    for (const std::string& entry : header) names.push_back(entry.substr(0, entry.find(' ')));
    EXPECT_EQ(names, OptionNames());
}

}  // namespace

}  // namespace glyphoria

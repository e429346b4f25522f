// glyphoria-cli as a user runs it: conversions, failure texts and exit statuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/bmp_fixture.h"
#include "tests/run_program.h"

namespace {

const std::string kCli = std::string(GLYPHORIA_BUILD_DIR) + "/glyphoria-cli";
const std::string kSample = std::string(GLYPHORIA_SOURCE_DIR) + "/samples/sample.bmp";

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Takes its list by value and puts the program's path in front. Output paths are given in full by
// the callers, so no working folder is set.
ProgramResult Cli(std::vector<std::string> args) {
    args.insert(args.begin(), kCli);
    return RunProgram(args);
}

TEST(Cli, ConvertsTheSampleAndPrintsTheArt) {
    // The empty files only reserve paths; the conversion has to replace them, as the checks on
    // their contents show.
    const std::string ans = WriteTempFile("cli.ans", {}), bmp = WriteTempFile("cli.bmp", {});
    const auto result = Cli({"--ans", ans, "--bmp", bmp, "--colors", "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15",
                             "--preset", "3", "--print", kSample});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string file = Text(ReadFileBytes(ans));
    // Every band of 14 pixel rows ends in one line break, and 392 / 14 = 28.
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 28);  // 392 rows: 28 bands
    EXPECT_NE(file.find("\x1B\x1B[0;"), std::string::npos);
    // A 54-byte header followed by 24-bit rows. A row takes 560 * 3 = 1680 bytes, already a
    // multiple of 4, so BMP's row padding adds nothing.
    EXPECT_EQ(ReadFileBytes(bmp).size(), 54u + 560u * 3u * 392u);
    // On the terminal: UTF-8 block characters, single escapes, a reset before each line end.
    EXPECT_NE(result.out.find("\xE2\x96\x88"), std::string::npos);  // U+2588 full block
    // The doubled escape belongs to the .ans file, where it was just found; a terminal must get
    // single ones.
    EXPECT_EQ(result.out.find("\x1B\x1B"), std::string::npos);
    EXPECT_NE(result.out.find("\x1B[0m\n"), std::string::npos);
    // Progress goes to standard error, which keeps standard output free for the art.
    EXPECT_NE(result.err.find("y:28/28"), std::string::npos);
}

TEST(Cli, SameBytesAsTheDefaultSettingsWithCharsetText) {
    const std::string a = WriteTempFile("a.ans", {}), b = WriteTempFile("b.ans", {});
    const std::string bmp = WriteTempFile("ab.bmp", {});
    ASSERT_EQ(Cli({"--quiet", "--ans", a, "--bmp", bmp, kSample}).exitCode, 0);
    // Preset 2 given as UTF-8 text instead: the same conversion.
    ASSERT_EQ(Cli({"--quiet", "--ans", b, "--bmp", bmp, "--charset",
                   "█◢◣◥◤▏▎▍▌▋▊▉▇▆▅▄▃▂▁▕", kSample})
                  .exitCode,
              0);
    EXPECT_EQ(ReadFileBytes(a), ReadFileBytes(b));
}

// --match classic is the default conversion; --match perceptual picks other colours for the same
// picture and characters.
TEST(Cli, ColourMatchClassicByDefaultPerceptualOnRequest) {
    const std::string bmp = WriteTempFile("match.bmp", {});
    const std::vector<std::string> allColours = {"--quiet", "--bmp", bmp, "--colors",
                                                 "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15"};
    std::vector<std::vector<std::uint8_t>> results;
    for (const std::vector<std::string>& match :
         {std::vector<std::string>{}, {"--match", "classic"}, {"--match", "perceptual"}}) {
        const std::string ans = WriteTempFile("match.ans", {});
        // A fresh copy each round, so the options of one round don't pile up in the next.
        std::vector<std::string> args = allColours;
        args.insert(args.end(), match.begin(), match.end());
        args.insert(args.end(), {"--ans", ans, kSample});
        const auto result = Cli(args);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        // The bytes are kept in memory because the next round writes to the same match.ans path.
        results.push_back(ReadFileBytes(ans));
    }
    EXPECT_EQ(results[0], results[1]);
    EXPECT_NE(results[0], results[2]);
    // A different colour match must not change the size of the art: still one line for each of the
    // 28 bands.
    EXPECT_EQ(std::count(results[2].begin(), results[2].end(), '\n'), 28);
}

// One failing command line. The arguments follow the output options that all cases share, and the
// message is only a part of what standard error must contain.
struct FailureCase {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    const char* message;
};

TEST(Cli, FailuresKeepThePreviousResult) {
    // Both outputs start with known contents, so a run that opens or empties the text file before
    // it fails can be noticed.
    const std::string ans = WriteTempFile("kept.ans", {'o', 'l', 'd'});
    const std::string bmp = WriteTempFile("kept.bmp", {'o', 'l', 'd'});
    auto broken = ReadFileBytes(kSample);
    // A BMP file starts with the letters BM; changing the first byte spoils the signature and
    // leaves all the rest intact.
    broken[0] = 'X';
    const std::string brokenPath = WriteTempFile("broken.bmp", broken);
    const std::vector<std::string> outputs = {"--ans", ans, "--bmp", bmp};
    // Status 1 is expected when the picture or the choice of colours is refused, and status 2 when
    // the command line itself can't be used.
    const FailureCase cases[] = {
        {"refused-picture", {brokenPath}, 1, "文件读取错误或bmp文件过大!"},
        {"one-colour", {"--colors", "4", kSample}, 1, "请至少选择两种颜色！"},
        {"no-background", {"--colors", "8,15", kSample}, 1, "请至少选择一种背景颜色！"},
        {"unknown-option", {"--colours", "1", kSample}, 2, "unknown option --colours"},
        {"not-a-number", {"--x-rate", "fast", kSample}, 2, "--x-rate needs a number"},
        {"rate-out-of-range", {"--y-rate", "101", kSample}, 2, "between 0 and 100"},
        {"offset-not-integer", {"--dx", "1.5", kSample}, 2, "--dx needs a whole number"},
        {"palette-index", {"--colors", "0,16", kSample}, 2, "--colors"},
        {"charset-file", {"--charset-file", "/nonexistent/set.txt", kSample}, 2, "cannot read"},
        {"no-picture", {}, 2, "exactly one picture"},
        {"match-mode", {"--match", "lab", kSample}, 2, "--match needs classic or perceptual"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = outputs;
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto result = Cli(args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.name;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.name << ": " << result.err;
        // The files are not written anew between cases, so once a case has damaged the text file,
        // the later ones report it too; the first name reported is the one to look at.
        EXPECT_EQ(Text(ReadFileBytes(ans)), "old") << c.name;
    }
    // The options and the picture are good here and only the output folder is missing, so this is
    // a failed conversion with status 1, not a command-line error.
    const auto unwritable = Cli({"--ans", "/nonexistent-dir/a.ans", "--bmp", bmp, kSample});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.err.find("转换过程出现错误！"), std::string::npos);
}

}  // namespace

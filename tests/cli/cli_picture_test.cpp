// glyphoria-cli with pictures beyond plain BMP files: the decoder library is found beside the
// program, large pictures are fitted and said so, refusals name the file and the reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/bmp_fixture.h"
#include "tests/support/run_program.h"

namespace glyphoria {

namespace {

const std::string kCli = std::string(GLYPHORIA_BUILD_DIR) + "/glyphoria-cli";
const std::string kSample = std::string(GLYPHORIA_SOURCE_DIR) + "/samples/sample.bmp";

TEST(CliPictures, ConvertsAPngLikeTheSameBmp) {
    const std::string png = WriteTempFile("cli-sample.png", {});
    ASSERT_EQ(RunProgram({"convert", kSample, png}).exitCode, 0);
    const std::string fromBmp = WriteTempFile("from-bmp.ans", {}),
                      fromPng = WriteTempFile("from-png.ans", {});
    const std::string art = WriteTempFile("cli-art.bmp", {});
    ASSERT_EQ(RunProgram({kCli, "--quiet", "--ans", fromBmp, "--bmp", art, kSample}).exitCode, 0);
    const auto result = RunProgram({kCli, "--quiet", "--ans", fromPng, "--bmp", art, png});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(ReadFileBytes(fromPng), ReadFileBytes(fromBmp));
}

// The fit is a note on the progress line of a terminal, erased with it when the art is done.
TEST(CliPictures, SaysTheFitOnATerminalUnlessQuiet) {
    const std::string jpeg = WriteTempFile("cli-large.jpg", {});
    ASSERT_EQ(RunProgram({"convert", "-size", "1600x1000", "gradient:navy-gold", jpeg}).exitCode,
              0);
    const std::string ans = WriteTempFile("cli-large.ans", {}),
                      bmp = WriteTempFile("cli-large.bmp", {});
    const std::string told = StandardErrorOnTerminal({kCli, "--ans", ans, "--bmp", bmp, jpeg});
    EXPECT_EQ(told.rfind("\r1600×1000 → 800×500\x1b[K\ry:1/35", 0), 0u) << told;
    EXPECT_TRUE(told.ends_with("\r\x1b[K")) << told;
    EXPECT_EQ(told.find('\n'), std::string::npos) << told;
    EXPECT_EQ(ReadFileBytes(bmp).size(), 54u + 2396u * 490u);  // 798 x 490: 114 x 35 characters
    const auto notTerminal = RunProgram({kCli, "--ans", ans, "--bmp", bmp, jpeg});
    EXPECT_EQ(notTerminal.exitCode, 0);
    EXPECT_EQ(notTerminal.err, "");
    EXPECT_EQ(StandardErrorOnTerminal({kCli, "--quiet", "--ans", ans, "--bmp", bmp, jpeg}), "");
}

// Art wider than the 800 x 600 fit gives takes its pixels from the picture, not from an
// enlargement of the fitted one; offsets count pixels of the 800 x 600 fit, so they keep it.
TEST(CliPictures, WideArtShrinksThePictureOnlyAsFarAsItNeeds) {
    const std::string jpeg = WriteTempFile("cli-wide.jpg", {});
    ASSERT_EQ(RunProgram({"convert", "-size", "1600x1000", "gradient:navy-gold", jpeg}).exitCode,
              0);
    const std::string ans = WriteTempFile("cli-wide.ans", {}),
                      bmp = WriteTempFile("cli-wide.bmp", {});
    const struct {
        std::vector<std::string> size;
        const char* fit;
    } cases[] = {
        {{"-w", "160"}, "1600×1000 → 1120×700"},
        {{"-H", "60"}, "1600×1000 → 1344×840"},
        {{"-w", "80"}, "1600×1000 → 800×500"},
        {{"-w", "160", "--dx", "2"}, "1600×1000 → 800×500"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {kCli, "--ans", ans, "--bmp", bmp};
        args.insert(args.end(), c.size.begin(), c.size.end());
        args.push_back(jpeg);
        // The fit is the first note on the progress line of a terminal.
        const std::string told = StandardErrorOnTerminal(args);
        EXPECT_EQ(told.rfind(std::string("\r") + c.fit + "\x1b[K", 0), 0u) << told;
    }
}

TEST(CliPictures, RefusalNamesTheFileAndTheReason) {
    const std::string ans = WriteTempFile("cli-kept.ans", {'o', 'l', 'd'});
    const std::string text = WriteTempFile("cli-notes.txt", {'h', 'i', '\n'});
    const std::string missing = text + ".missing";
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {{text, "not a picture"}, {missing, "no such file"}};
    for (const auto& c : cases) {
        const auto result = RunProgram({kCli, "--ans", ans, c.path});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, "glyphoria-cli: " + c.path + ": " + c.reason + "\n");
        EXPECT_EQ(ReadFileBytes(ans), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    }
}

// An animated GIF made by ImageMagick, red, lime and blue: the first frame unless --frame picks
// another, with a note saying so unless -q; a frame it does not have is refused.
TEST(CliPictures, AnimatedGifConvertsTheFrameAskedFor) {
    const std::string gif = WriteTempFile("cli-animated.gif", {});
    const std::vector<std::string> colours = {"xc:red", "xc:lime", "xc:blue"};
    std::vector<std::string> make = {"convert", "-delay", "10", "-size", "56x28"};
    make.insert(make.end(), colours.begin(), colours.end());
    make.push_back(gif);
    ASSERT_EQ(RunProgram(make).exitCode, 0);
    const std::string ans = WriteTempFile("cli-frame.ans", {});
    // Each frame's art, from a PNG of that frame alone.
    std::vector<std::vector<std::uint8_t>> frameArt;
    for (const std::string& colour : colours) {
        const std::string png = WriteTempFile("cli-frame.png", {});
        ASSERT_EQ(RunProgram({"convert", "-size", "56x28", colour, png}).exitCode, 0);
        ASSERT_EQ(RunProgram({kCli, "-q", "--ans", ans, "--no-bmp", png}).exitCode, 0);
        frameArt.push_back(ReadFileBytes(ans));
    }
    ASSERT_NE(frameArt[0], frameArt[1]);
    const std::string note = "glyphoria-cli: " + gif +
                             ": an animated GIF of 3 frames; converting frame 1 (--frame N picks "
                             "another)\n";
    const struct {
        std::vector<std::string> options;
        int frame;  // whose art comes out, 0-based; -1: refused
        std::string err;
    } cases[] = {
        {{}, 0, note},
        {{"-q"}, 0, ""},
        {{"--frame", "1"}, 0, ""},
        {{"--frame", "2"}, 1, ""},
        {{"--frame", "3"}, 2, ""},
        {{"--frame", "4"},
         -1,
         "glyphoria-cli: " + gif + ": an animated GIF of 3 frames has no frame 4\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        WriteTempFile("cli-frame.ans", {});
        std::vector<std::string> args = {kCli, "--ans", ans, "--no-bmp"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(gif);
        const auto result = RunProgram(args);
        EXPECT_EQ(result.exitCode, c.frame < 0 ? 1 : 0);
        EXPECT_EQ(result.err, c.err);
        if (c.frame >= 0) {
            EXPECT_EQ(ReadFileBytes(ans), frameArt[static_cast<std::size_t>(c.frame)]);
        }
    }
}

}  // namespace

}  // namespace glyphoria

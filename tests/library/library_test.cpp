// The public interface as a program uses it: options by name, refusals that keep what was
// there, pictures from files and from pixels, and one option table behind every place that
// lists the options.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "glyphoria/glyphoria.h"
#include "glyphoria/glyphoria.hpp"
#include "tests/support/run_program.h"
#include "tests/support/test_folder.h"

namespace glyphoria {

namespace {

const std::string kSample = std::string(GLYPHORIA_SOURCE_DIR) + "/samples/sample.bmp";

std::string FileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A 28 x 14 picture: left half red, right half blue.
std::vector<unsigned char> TwoColours(int stride) {
    std::vector<unsigned char> rgb(static_cast<std::size_t>(stride) * 14, 0xEE);
    for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 28; ++x) {
            unsigned char* pixel = rgb.data() + y * stride + x * 3;
            pixel[0] = x < 14 ? 255 : 0;
            pixel[1] = 0;
            pixel[2] = x < 14 ? 0 : 255;
        }
    }
    return rgb;
}

TEST(Library, RefusedOptionsAndPicturesKeepWhatWasThere) {
    glyphoria_converter* c = glyphoria_converter_new();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(glyphoria_set(c, "width", "40"), 0);
    const struct {
        const char* option;
        const char* value;
        const char* reason;
    } refusals[] = {
        {"width", "1001", "width needs a column count 2..1000, not '1001'"},
        {"colors", "0,16",
         "colors needs palette entries 0..15, ranges such as 0-7 or colour names separated by "
         "commas, or all, not '0,16'"},
        {"x-rate", "0x10", "x-rate needs a number, not '0x10'"},
        {"bg", "grey", "bg needs #RRGGBB, white, black or a colour name, not 'grey'"},
        {"match", "exact", "match needs classic or perceptual, not 'exact'"},
        {"cjk-width", "maybe", "cjk-width needs true or false, not 'maybe'"},
        {"ans", "x.ans", "unknown option ans"},
        {"max-pixels", "0", "max-pixels needs a pixel count 1..1099511627776, not '0'"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.option);
        EXPECT_EQ(glyphoria_set(c, r.option, r.value), -1);
        EXPECT_STREQ(glyphoria_error(c), r.reason);
    }
    ASSERT_EQ(glyphoria_convert_file(c, kSample.c_str()), 0) << glyphoria_error(c);
    EXPECT_STREQ(glyphoria_error(c), "");
    int width = 0, height = 0;
    ASSERT_NE(glyphoria_picture(c, &width, &height), nullptr);
    EXPECT_EQ(width, 40 * 7);  // the width set before the refusals
    size_t length = 0;
    const std::string before(glyphoria_text(c, "gbk", &length));
    EXPECT_EQ(before.size(), length);

    EXPECT_EQ(glyphoria_convert_file(c, "/nonexistent/picture.png"), -1);
    EXPECT_STREQ(glyphoria_error(c), "/nonexistent/picture.png: no such file");
    EXPECT_EQ(glyphoria_text(c, "gbk", nullptr), before);
    EXPECT_EQ(glyphoria_text(c, "latin1", nullptr), nullptr);
    glyphoria_converter_free(c);
}

TEST(Library, PixelsConvertWithTheirStrideAndBadOnesAreRefused) {
    glyphoria::Converter converter;
    ASSERT_TRUE(converter.Set("colors", "0,1,4,15"));
    for (const int stride : {28 * 3, 28 * 3 + 5}) {
        SCOPED_TRACE(stride);
        const auto rgb = TwoColours(stride);
        ASSERT_TRUE(converter.ConvertRgb(rgb.data(), 28, 14, stride)) << converter.Error();
        // Two full-width cells: red (colour 1) on the left, blue (colour 4) on the right.
        const std::string text = converter.Text(glyphoria::Encoding::Gbk);
        EXPECT_NE(text.find("41"), std::string::npos) << text;
        EXPECT_NE(text.find("44"), std::string::npos) << text;
        const glyphoria::Picture art = converter.ArtPicture();
        EXPECT_EQ(art.width, 28);
        EXPECT_EQ(art.height, 14);
        EXPECT_EQ(art.rgb.size(), 28u * 14u * 3u);
    }
    const auto rgb = TwoColours(28 * 3);
    EXPECT_FALSE(converter.ConvertRgb(rgb.data(), 28, 14, 28 * 3 - 1));
    EXPECT_EQ(converter.Error(), "stride smaller than 3 x width");
    EXPECT_FALSE(converter.ConvertRgb(nullptr, 28, 14, 28 * 3));
    EXPECT_FALSE(converter.ConvertRgb(rgb.data(), 200000, 200000, 600000));
    EXPECT_EQ(converter.Error(), "too large (over 128 megapixels or 192 MB to decode)");
    ASSERT_TRUE(converter.Set("max-pixels", "391"));
    EXPECT_FALSE(converter.ConvertRgb(rgb.data(), 28, 14, 28 * 3));
    EXPECT_EQ(converter.Error(), "too large (over 391 pixels or 192 MB to decode)");
    EXPECT_EQ(converter.ArtPicture().width, 28);  // the previous art stays
}

// The frame option comes through the option table like every other: of an animated GIF made by
// ImageMagick (red, lime, blue) frame 2 converts as the lime picture does, frame 4 is refused.
TEST(Library, FrameOptionPicksTheFrameOfAnAnimatedGif) {
    TestFolder folder;
    const std::string gif = folder / "animated.gif", lime = folder / "lime.png";
    ASSERT_EQ(RunProgram({"convert", "-delay", "10", "-size", "28x14", "xc:red", "xc:lime",
                          "xc:blue", gif})
                  .exitCode,
              0);
    ASSERT_EQ(RunProgram({"convert", "-size", "28x14", "xc:lime", lime}).exitCode, 0);
    glyphoria::Converter converter;
    ASSERT_TRUE(converter.ConvertFile(lime)) << converter.Error();
    const std::string expected = converter.Text(glyphoria::Encoding::Gbk);
    ASSERT_TRUE(converter.ConvertFile(gif)) << converter.Error();
    EXPECT_NE(converter.Text(glyphoria::Encoding::Gbk), expected);  // the first frame, red
    ASSERT_TRUE(converter.Set("frame", "2"));
    ASSERT_TRUE(converter.ConvertFile(gif)) << converter.Error();
    EXPECT_EQ(converter.Text(glyphoria::Encoding::Gbk), expected);
    ASSERT_TRUE(converter.Set("frame", "4"));
    EXPECT_FALSE(converter.ConvertFile(gif));
    EXPECT_EQ(converter.Error(), gif + ": an animated GIF of 3 frames has no frame 4");
    EXPECT_FALSE(converter.Set("frame", "0"));
    EXPECT_EQ(converter.Error(), "frame needs a frame number, 1 for the first, not '0'");
}

TEST(Library, RatesAndASizeTogetherAreRefusedAtConversion) {
    glyphoria::Converter converter;
    ASSERT_TRUE(converter.Set("x-rate", "0.5"));
    ASSERT_TRUE(converter.Set("width", "80"));
    EXPECT_FALSE(converter.ConvertFile(kSample));
    EXPECT_EQ(converter.Error(), "x-rate/y-rate cannot be combined with width, height or size");
}

// The defaults are glyphoria-cli's: every colour, the larger block set, the perceptual match, and
// bright colours as 90..97 in terminal text (the GBK text keeps its bold form).
TEST(Library, DefaultsAreTheCommandLines) {
    const auto text = [](const std::vector<std::pair<const char*, const char*>>& options,
                         glyphoria::Encoding encoding) {
        glyphoria::Converter converter;
        EXPECT_TRUE(converter.Set("width", "40"));
        for (const auto& [option, value] : options) EXPECT_TRUE(converter.Set(option, value));
        EXPECT_TRUE(converter.ConvertFile(kSample)) << converter.Error();
        return converter.Text(encoding);
    };
    const std::string defaults = text({}, glyphoria::Encoding::Gbk);
    EXPECT_EQ(defaults,
              text({{"colors", "all"}, {"preset", "more-blocks"}, {"match", "perceptual"}},
                   glyphoria::Encoding::Gbk));
    EXPECT_NE(defaults, text({{"colors", "0,15"}, {"preset", "2"}, {"match", "classic"}},
                             glyphoria::Encoding::Gbk));
    EXPECT_NE(defaults.find("\x1b\x1b[0;1;"), std::string::npos);
    EXPECT_EQ(text({{"bright", "bold"}}, glyphoria::Encoding::Gbk), defaults);
    const std::string utf8 = text({}, glyphoria::Encoding::Utf8);
    EXPECT_EQ(utf8.find("\x1b[0;1;"), std::string::npos);
    EXPECT_NE(utf8.find(";9"), std::string::npos);
    EXPECT_NE(text({{"bright", "bold"}}, glyphoria::Encoding::Utf8).find("\x1b[0;1;"),
              std::string::npos);
}

// glyphoria-cli's --help, manual page and completions are made from the same table, so every
// option of the table must be found in the installed files.
TEST(Library, EveryOptionIsInTheManualPageAndTheCompletion) {
    const std::string manual =
        FileText(std::string(GLYPHORIA_SOURCE_DIR) + "/cli/share/glyphoria-cli.1");
    const std::string completion =
        FileText(std::string(GLYPHORIA_SOURCE_DIR) + "/cli/share/glyphoria-cli.bash");
    const std::vector<std::string> names = glyphoria::OptionNames();
    ASSERT_NE(std::find(names.begin(), names.end(), "width"), names.end());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::string escaped = "\\-\\-";
        for (char ch : name) escaped += ch == '-' ? std::string("\\-") : std::string(1, ch);
        EXPECT_NE(manual.find(escaped), std::string::npos);
        EXPECT_NE(completion.find("--" + name), std::string::npos);
    }
}

// WriteFiles writes the text and the pictures of one art together: the same bytes as the
// one-file writes, and when one target cannot be written, no target is replaced.
TEST(Library, WriteFilesReplacesTheTextAndThePicturesTogether) {
    TestFolder folder;
    Converter converter;
    ASSERT_TRUE(converter.Set("width", "40"));
    ASSERT_TRUE(converter.ConvertFile(kSample)) << converter.Error();
    const std::string ans = folder / "ascii.ans", bmp = folder / "ascii.bmp";
    const std::string png = folder / "ascii.png";
    ASSERT_TRUE(converter.WriteFiles({ans, Encoding::Utf8, bmp, png})) << converter.Error();
    EXPECT_EQ(FileText(ans), converter.Text(Encoding::Utf8));
    EXPECT_EQ(FileText(bmp), converter.ArtBmp());
    EXPECT_EQ(FileText(png), converter.ArtPng());

    ASSERT_TRUE(converter.Set("width", "80"));
    ASSERT_TRUE(converter.ConvertFile(kSample)) << converter.Error();
    const std::string before[] = {FileText(ans), FileText(bmp), FileText(png)};
    const std::string missing = folder / "missing/ascii.png";
    EXPECT_FALSE(converter.WriteFiles({ans, Encoding::Utf8, bmp, missing}));
    EXPECT_EQ(converter.Error(), missing + ": No such file or directory");
    EXPECT_EQ(FileText(ans), before[0]);
    EXPECT_EQ(FileText(bmp), before[1]);
    EXPECT_EQ(FileText(png), before[2]);
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"ascii.ans", "ascii.bmp", "ascii.png"}));
    // A success clears the refusal.
    ASSERT_TRUE(converter.WriteFiles({ans, Encoding::Gbk, {}, {}}));
    EXPECT_EQ(converter.Error(), "");
    EXPECT_EQ(FileText(ans), converter.Text(Encoding::Gbk));
}

}  // namespace

}  // namespace glyphoria

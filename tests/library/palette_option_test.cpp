// The readers' palettes as programs choose them: the option palette takes a palette's name or 16
// #rrggbb colours and refuses anything else naming the fault, the art is drawn in the palette's
// colours, a board brings its readers' palette, and the C interface and glyphoria-cli take the
// option as the library does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "glyphoria/glyphoria.h"
#include "glyphoria/glyphoria.hpp"
#include "tests/support/bmp_fixture.h"
#include "tests/support/run_program.h"
#include "tests/support/test_folder.h"

namespace glyphoria {

namespace {

// Checks the palette option through ApplyOption, the C++ Converter, the C interface and the
// glyphoria-cli program. The early tests hand values to ApplyOption and compare the resulting
// settings or refusal; the later ones convert a picture and use one conversion as the yardstick
// for another. Expected colours and lists of names are read from the named palette table, so they
// follow the table when it changes. The sample picture must be in the source tree, and the
// command-line test also needs the built program in the build directory.
const std::string kCli = std::string(GLYPHORIA_BUILD_DIR) + "/glyphoria-cli";
const std::string kSample = std::string(GLYPHORIA_SOURCE_DIR) + "/samples/sample.bmp";

// Returns a reference into the palette table, so there must always be something to refer to. An
// unknown name records a failure that lets the test go on and falls back to the first palette; the
// ASSERT macros cannot serve here because they return without a value.
const PaletteColors& ColorsOf(const char* name) {
    const NamedPalette* named = FindNamedPalette(name);
    if (named == nullptr) {
        ADD_FAILURE() << "no palette " << name;
        return NamedPalettes().front().colors;
    }
    return named->colors;
}

// A palette's colours as an option value: "#rrggbb" items joined by `separator`, in capitals when
// asked.
std::string ColorList(const PaletteColors& colors, const std::string& separator, bool capitals) {
    std::string list;
    for (const auto& rgb : colors) {
        // Exactly one item fits: '#', six hex digits and the terminating null make 8 bytes.
        char item[8];
        std::snprintf(item, sizeof item, capitals ? "#%02X%02X%02X" : "#%02x%02x%02x", rgb[0],
                      rgb[1], rgb[2]);
        list += (list.empty() ? "" : separator) + item;
    }
    return list;
}

// Commas go only between items, so a count of 15 gives 14 commas. The refusal cases below depend
// on this when they add their own comma and item at either end.
std::string Repeated(const std::string& item, int count) {
    std::string list;
    for (int i = 0; i < count; ++i) list += (i == 0 ? "" : ",") + item;
    return list;
}

// The settings' palette after the option, or its refusal.
struct Applied {
    // Empty when the option left no palette in the settings, which keeps "none chosen" distinct
    // from a palette that equals the default.
    std::optional<PaletteColors> palette;
    std::string refusal;
};

// Starts from new settings on each call, so no case can pass on a palette left by an earlier one.
// The "--" is what stands before the option's name in a refusal, and an empty refusal means the
// value was taken.
Applied Apply(const std::string& value) {
    ConversionSettings settings;
    Applied applied;
    applied.refusal = ApplyOption(settings, "palette", value, "--");
    applied.palette = settings.palette;
    return applied;
}

TEST(PaletteOption, TakesANameOrSixteenColours) {
    const PaletteColors& putty = ColorsOf("putty");
    const struct {
        const char* name;
        std::string value;
        const PaletteColors& expected;
    } cases[] = {
        {"a name", "putty", putty},
        {"the default's name", "pcman", ColorsOf("pcman")},
        {"a list", ColorList(putty, ",", false), putty},
        {"in capitals", ColorList(putty, ",", true), putty},
        {"with spaces around the items",
         std::string(" ").append(ColorList(putty, " , ", false)).append(" "), putty},
        {"with tabs", ColorList(putty, "\t,", false), putty},
    };
    // Each spelling must end in the same 16 colours as the table's entry. The list cases vary only
    // the case of the hex digits and the spaces or tabs around the commas.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Applied applied = Apply(c.value);
        EXPECT_EQ(applied.refusal, "");
        ASSERT_TRUE(applied.palette.has_value());
        EXPECT_EQ(*applied.palette, c.expected);
    }
    ConversionSettings settings;
    EXPECT_FALSE(settings.palette.has_value());  // until given: the board's, or pcman
}

TEST(PaletteOption, RefusalsNameTheFault) {
    // The refusal of an unknown name lists the palettes in table order, joined by ", ", so the
    // expected text is assembled the same way.
    std::string names;
    for (const NamedPalette& palette : NamedPalettes())
        names += std::string(names.empty() ? "" : ", ") + palette.name;
    const std::string black = "#000000";
    // The cases fix which fault is reported. A wrong number of items is told by its count: 16
    // colours and a trailing comma make 17 items, the last one empty. With 16 items the bad one is
    // named by its position from 0, so three good colours put "#12345" at colour 3. The control
    // byte must come back as a visible \e, and its literal is split because "\x1b000" would be
    // read as one longer hex escape.
    const struct {
        const char* name;
        std::string value;
        std::string refusal;
    } cases[] = {
        {"an unknown name", "puty",
         "--palette needs a palette's name (" + names +
             ") or 16 colours #rrggbb separated by commas, not 'puty'"},
        {"a name in capitals", "PuTTY",
         "--palette needs a palette's name (" + names +
             ") or 16 colours #rrggbb separated by commas, not 'PuTTY'"},
        {"nothing", "",
         "--palette needs a palette's name (" + names +
             ") or 16 colours #rrggbb separated by commas, not ''"},
        {"one colour", black, "--palette needs 16 colours #rrggbb separated by commas, not 1"},
        {"fifteen", Repeated(black, 15),
         "--palette needs 16 colours #rrggbb separated by commas, not 15"},
        {"seventeen", Repeated(black, 17),
         "--palette needs 16 colours #rrggbb separated by commas, not 17"},
        {"a comma at the end", Repeated(black, 16) + ",",
         "--palette needs 16 colours #rrggbb separated by commas, not 17"},
        {"no #", "000000," + Repeated(black, 15), "--palette colour 0 is '000000', not #rrggbb"},
        {"five digits", Repeated(black, 3) + ",#12345," + Repeated(black, 12),
         "--palette colour 3 is '#12345', not #rrggbb"},
        {"seven digits", Repeated(black, 15) + ",#1234567",
         "--palette colour 15 is '#1234567', not #rrggbb"},
        {"not hex", Repeated(black, 9) + ",#00g000," + Repeated(black, 6),
         "--palette colour 9 is '#00g000', not #rrggbb"},
        {"an empty item", Repeated(black, 7) + ",," + Repeated(black, 8),
         "--palette colour 7 is '', not #rrggbb"},
        {"a space inside", Repeated(black, 15) + ",#00 0000",
         "--palette colour 15 is '#00 0000', not #rrggbb"},
        {"a control byte",
         Repeated(black, 15) + ",#00\x1b"
                               "000",
         "--palette colour 15 is '#00\\e000', not #rrggbb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConversionSettings settings;
        // A palette other than the default is set first, so that a refusal which cleared or reset
        // the setting would show in the last check.
        ASSERT_EQ(ApplyOption(settings, "palette", "xterm", "--"), "");
        EXPECT_EQ(ApplyOption(settings, "palette", c.value, "--"), c.refusal);
        EXPECT_EQ(settings.palette, ColorsOf("xterm"));  // a refused value keeps the palette
    }
}

// Every value glyphoria-cli completes is a palette's name, and every palette is offered.
TEST(PaletteOption, CompletionOffersEveryPalette) {
    const auto& options = ConversionOptions();
    const auto row = std::find_if(options.begin(), options.end(), [](const ConversionOption& o) {
        return std::string(o.name) == "palette";
    });
    // Both assertions must come before the comparison: row may be the end iterator, and a null
    // choices cannot be compared with a string.
    ASSERT_NE(row, options.end());
    ASSERT_NE(row->choices, nullptr);
    std::string names;
    for (const NamedPalette& palette : NamedPalettes())
        names += std::string(names.empty() ? "" : " ") + palette.name;
    EXPECT_EQ(row->choices, names);
    // The default has to be the table's first entry, which is also the one ColorsOf falls back to.
    EXPECT_EQ(std::string(NamedPalettes().front().name), kDefaultPaletteName);
    std::set<std::string> unique;
    for (const NamedPalette& palette : NamedPalettes()) {
        // insert reports false in second for a name already seen. The lookup is compared by
        // address, so it must return this very entry and not merely one with equal colours.
        EXPECT_TRUE(unique.insert(palette.name).second) << palette.name;
        EXPECT_EQ(FindNamedPalette(palette.name), &palette) << palette.name;
    }
}

// The library's art of the sample with `options`.
struct Art {
    bool converted = false;
    std::string text;
    Picture picture;
    std::string error;
};

// Applies the options in the order given, which lets a test set the palette before or after the
// board. The width comes last and would replace one among the options. The first refused option or
// a failed conversion ends the work, with converted false and the converter's error kept.
Art Convert(const std::vector<std::pair<std::string, std::string>>& options) {
    Converter converter;
    for (const auto& [name, value] : options) {
        if (!converter.Set(name, value)) return {false, {}, {}, converter.Error()};
    }
    if (!converter.Set("width", "60") || !converter.ConvertFile(kSample)) {
        return {false, {}, {}, converter.Error()};
    }
    return {true, converter.Text(Encoding::Board), converter.ArtPicture(), {}};
}

// The error and the picture's width and height are left out of the comparison. Two failed
// conversions therefore compare equal, so the tests assert that the art they compare against was
// converted.
bool operator==(const Art& a, const Art& b) {
    return a.converted == b.converted && a.text == b.text && a.picture.rgb == b.picture.rgb;
}

// The colours of the art's pixels, each once.
std::set<std::array<std::uint8_t, 3>> ColoursOf(const Picture& picture) {
    std::set<std::array<std::uint8_t, 3>> colours;
    // Written as i + 2 < size because size is unsigned: size - 3 would wrap round for an empty
    // picture. With 6 bytes the loop takes i = 0 and 3 and stops at 6.
    for (std::size_t i = 0; i + 2 < picture.rgb.size(); i += 3)
        colours.insert({picture.rgb[i], picture.rgb[i + 1], picture.rgb[i + 2]});
    return colours;
}

// Each named palette draws the art in its own colours only; a list of its colours gives the same
// art as its name, and pcman's the art without the option.
TEST(PaletteOption, TheArtIsDrawnInThePalettesColours) {
    const Art usual = Convert({});
    ASSERT_TRUE(usual.converted) << usual.error;
    for (const NamedPalette& palette : NamedPalettes()) {
        SCOPED_TRACE(palette.name);
        const Art named = Convert({{"palette", palette.name}});
        ASSERT_TRUE(named.converted) << named.error;
        const std::set<std::array<std::uint8_t, 3>> allowed(palette.colors.begin(),
                                                            palette.colors.end());
        // This direction only: the art may leave some of the palette's colours unused, but may not
        // contain one from outside it.
        for (const auto& colour : ColoursOf(named.picture))
            EXPECT_TRUE(allowed.count(colour))
                << int(colour[0]) << " " << int(colour[1]) << " " << int(colour[2]);
        EXPECT_TRUE(Convert({{"palette", ColorList(palette.colors, ",", true)}}) == named);
        // Decided by colours and not by name, so a palette with another name but the default's
        // colours would also be expected to give the usual art.
        const bool samePalette = palette.colors == ColorsOf(kDefaultPaletteName);
        EXPECT_EQ(named == usual, samePalette);
    }
}

// A board converts for its readers' usual client unless a palette is given.
TEST(PaletteOption, ABoardBringsItsReadersPalette) {
    for (const BoardTarget& board : BoardTargets()) {
        SCOPED_TRACE(board.name);
        // A board refers to its palette by name, so a misspelt name in the board table is caught
        // here, before any conversion.
        ASSERT_NE(FindNamedPalette(board.palette), nullptr) << board.palette;
        const Art byBoard = Convert({{"board", board.name}});
        ASSERT_TRUE(byBoard.converted) << byBoard.error;
        EXPECT_TRUE(byBoard == Convert({{"board", board.name}, {"palette", board.palette}}));
        // Picks a palette that is not the board's own: putty, or xterm for a board whose palette
        // is putty.
        const char* other = std::string(board.palette) == "putty" ? "xterm" : "putty";
        // The palette is given before the board here and after it in the check above. Setting a
        // board must not replace a palette chosen earlier.
        EXPECT_FALSE(byBoard == Convert({{"palette", other}, {"board", board.name}}));
    }
    EXPECT_EQ(std::string(FindBoardTarget("ptt")->palette), "pcman");
}

// The C interface takes the option by its generic path, with the same refusal.
TEST(PaletteOption, TheCInterfaceTakesIt) {
    std::vector<unsigned char> rgb(28 * 14 * 3);
    for (std::size_t i = 0; i < rgb.size(); i += 3) rgb[i + 2] = 0xEE;  // xterm's blue
    glyphoria_converter* c = glyphoria_converter_new();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(glyphoria_set(c, "palette", "xterm"), 0) << glyphoria_error(c);
    Converter converter;
    // The same bad value goes to a C++ converter, whose error then serves as the expected text for
    // the C interface.
    EXPECT_FALSE(converter.Set("palette", "bogus"));
    EXPECT_EQ(glyphoria_set(c, "palette", "bogus"), -1);
    EXPECT_EQ(std::string(glyphoria_error(c)), converter.Error());
    // Converting after the refusal also shows that xterm is still in force, since the blue
    // expected below is the one set before "bogus".
    ASSERT_EQ(glyphoria_convert_rgb(c, rgb.data(), 28, 14, 28 * 3), 0) << glyphoria_error(c);
    int width = 0, height = 0;
    const unsigned char* art = glyphoria_picture(c, &width, &height);
    ASSERT_NE(art, nullptr);
    // Spaces on xterm's blue, drawn in that blue: not pcman's 0x000080.
    const std::vector<unsigned char> drawn(art, art + width * height * 3);
    // Compares as many bytes as the art has; at 28 x 14 pixels that is 1176, the whole input.
    EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), rgb.begin()));
    glyphoria_converter_free(c);
}

// glyphoria-cli takes it too, to the library's bytes, and refuses as the library does.
TEST(PaletteOption, TheCommandLineGivesTheLibrarysArt) {
    const TestFolder folder;
    ASSERT_TRUE(folder.Made());
    const std::string ans = folder / "art.ans", bmp = folder / "art.bmp";
    // The program and the converter below must get the same palette and width, since their files
    // are compared byte for byte. The text is expected in GBK although no encoding is passed.
    const ProgramResult cli = RunProgram(
        {kCli, "-q", "-w", "60", "--palette", "campbell", "-o", ans, "--bmp", bmp, kSample});
    ASSERT_EQ(cli.exitCode, 0) << cli.err;
    Converter converter;
    ASSERT_TRUE(converter.Set("palette", "campbell") && converter.Set("width", "60"));
    ASSERT_TRUE(converter.ConvertFile(kSample)) << converter.Error();
    const std::string picture = converter.ArtBmp();
    EXPECT_EQ(ReadFileBytes(bmp), std::vector<std::uint8_t>(picture.begin(), picture.end()));
    const std::string text = converter.Text(Encoding::Gbk);
    EXPECT_EQ(ReadFileBytes(ans), std::vector<std::uint8_t>(text.begin(), text.end()));
    const ProgramResult refused = RunProgram({kCli, "-q", "--palette", "#000000", kSample});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_FALSE(converter.Set("palette", "#000000"));
    // The library's error begins with the bare option name, so the program's line is that error
    // with "glyphoria-cli: --" before it and the hint after: "glyphoria-cli: --palette needs 16
    // colours ...".
    EXPECT_EQ(refused.err, "glyphoria-cli: --" + converter.Error() + " (see --help)\n");
}

}  // namespace

}  // namespace glyphoria

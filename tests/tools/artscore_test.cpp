// The art scorer: reading escape-coded text, drawing it, and the figures it reports.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <random>
#include <string>

#include "engine/bmp_reader.h"
#include "engine/converter.h"
#include "library/conversion_settings.h"
#include "res/font_block.h"
#include "tests/support/bmp_fixture.h"
#include "tools/artscore/art_score.h"

namespace glyphoria {

namespace {

const std::string kSample = std::string(GLYPHORIA_SOURCE_DIR) + "/samples/sample.bmp";

std::string Text(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// The picture a BMP file holds, as top-down red, green, blue.
RgbImage ReadRgb(const std::string& path) {
    auto raster = std::make_unique<PixelRaster>();
    RgbImage image;
    EXPECT_TRUE(ReadBmp(path, image.width, image.height, *raster, kRasterWidth)) << path;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* pixel = raster->Pixel(y, x);
            image.rgb.insert(image.rgb.end(), {pixel[2], pixel[1], pixel[0]});
        }
    }
    return image;
}

// The cells of the converter's grid in the order the text holds them: a double-byte character
// once, by its lead cell.
std::vector<std::vector<CharCell>> GridCells(const CConverter& converter) {
    std::vector<std::vector<CharCell>> rows(converter.m_artHeight / kCellHeight);
    const int n = converter.m_artWidth / kFullCellWidth * 2;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const CharCell* cells = converter.m_cellGrid.Row(static_cast<int>(r));
        for (int p = 0; p<n; p += cells[p].m_char> 0 ? 1 : 2) rows[r].push_back(cells[p]);
    }
    return rows;
}

// Converts the loaded picture and checks that drawing "ascii.ans" gives "ascii.bmp" pixel for
// pixel, and that every cell of the text shows the colours the converter stored for it (a space
// shows only its background).
void ExpectRenderingMatchesTheConvertersPicture(CConverter& converter, const std::string& what) {
    const std::string ans = WriteTempFile("render.ans", {});
    const std::string bmp = WriteTempFile("render.bmp", {});
    ASSERT_TRUE(converter.Run(ans, bmp)) << what;
    const std::string bytes = Text(ReadFileBytes(ans));
    ASSERT_EQ(GuessEncoding(bytes), ArtEncoding::Gbk);
    const ArtText text = ParseArtText(bytes, ArtEncoding::Gbk);
    const auto grid = GridCells(converter);
    ASSERT_EQ(text.rows.size(), grid.size()) << what;
    for (std::size_t r = 0; r < grid.size(); ++r) {
        ASSERT_EQ(text.rows[r].size(), grid[r].size()) << what << ", row " << r;
        for (std::size_t i = 0; i < grid[r].size(); ++i) {
            const ArtCell& cell = text.rows[r][i];
            const CharCell& stored = grid[r][i];
            EXPECT_EQ(cell.bg, stored.m_bg) << what << ", row " << r << ", cell " << i;
            if (stored.m_char == ' ') continue;
            EXPECT_EQ(cell.fg, stored.m_fg + 8 * stored.m_bright)
                << what << ", row " << r << ", cell " << i;
        }
    }
    const RenderedArt art = RenderArt(text, BuiltInFontBlock());
    const RgbImage expected = ReadRgb(bmp);
    EXPECT_EQ(art.unknownCharacters, 0) << what;
    ASSERT_EQ(art.image.width, expected.width) << what;
    ASSERT_EQ(art.image.height, expected.height) << what;
    EXPECT_TRUE(art.image.rgb == expected.rgb) << what;
}

TEST(ArtScore, RendererReproducesTheConvertersPicture) {
    CConverter converter;
    converter.Initialize(BuiltInFontBlock());
    ASSERT_TRUE(converter.LoadPicture(kSample));
    std::array<int, 16> all{};
    all.fill(1);
    converter.SetSettings(1.0, 1.0, 0, 0, all.data());
    const std::string presets = converter.GetPresetText(0) + converter.GetPresetText(3);
    for (const ColorMatch match : {ColorMatch::Classic, ColorMatch::Perceptual}) {
        converter.SetColorMatch(match);
        for (const std::string& charset : {converter.GetPresetText(2), presets}) {
            converter.ParseCharset(charset.c_str());
            ExpectRenderingMatchesTheConvertersPicture(
                converter, std::string(match == ColorMatch::Classic ? "classic" : "perceptual") +
                               ", " + std::to_string(converter.m_singleCount) + " singles");
        }
    }
    // Noise with every character kind, few colours: many spaces and repeated attributes, so that
    // cells follow spaces whose stored foreground differs from the one the terminal shows.
    std::mt19937 random(5);
    converter.m_srcWidth = 210;
    converter.m_srcHeight = 56;
    converter.m_srcRaster.Resize(210, 56);
    for (int y = 0; y < 56; ++y) {
        for (int x = 0; x < 210; ++x) {
            for (int c = 0; c < 3; ++c)
                converter.m_srcRaster.Pixel(y, x)[c] = std::uint8_t(random());
        }
    }
    const int someColours[16] = {1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1};
    converter.SetSettings(1.0, 1.0, 0, 0, someColours);
    converter.ParseCharset(presets.c_str());
    ExpectRenderingMatchesTheConvertersPicture(converter, "noise");
}

struct SgrCase {
    const char* name;
    const char* text;
    int fg;
    int bg;
};

TEST(ArtScore, ColourSequencesOfBothEncodings) {
    const SgrCase cases[] = {
        {"ours, bright", "\x1B\x1B[0;1;44;33mA", 11, 4},
        {"ours, plain", "\x1B\x1B[0;40;37mA", 7, 0},
        {"peer, 16 colours", "\x1B[0m\x1B[91;104mA", 9, 12},
        {"peer, 256-colour form", "\x1B[38;5;14;48;5;2mA", 14, 2},
        {"reset", "\x1B[93;101m\x1B[0mA", 7, 0},
        {"other sequences skipped", "\x1B[?25l\x1B[32mA\x1B[?25h", 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ArtText text = ParseArtText(c.text, GuessEncoding(c.text));
        ASSERT_EQ(text.rows.size(), 1u);
        ASSERT_EQ(text.rows[0].size(), 1u);
        EXPECT_EQ(text.rows[0][0].fg, c.fg);
        EXPECT_EQ(text.rows[0][0].bg, c.bg);
    }
}

TEST(ArtScore, CellWidthsAndLines) {
    // GBK: a double-byte character takes two columns; CR LF ends a line.
    const ArtText ours = ParseArtText(
        "\x1B\x1B[0;40;37m\xA8\x80"
        "A\r\nB\r\n",
        ArtEncoding::Gbk);
    ASSERT_EQ(ours.rows.size(), 2u);
    EXPECT_EQ(ours.rows[0][0].gbk, 0xA880);
    EXPECT_EQ(ours.Columns(), 3);
    // UTF-8: block elements take one column, CJK characters two.
    const ArtText peer = ParseArtText("\u2584\u4E2D\u2801\n", ArtEncoding::Utf8);
    ASSERT_EQ(peer.rows.size(), 1u);
    EXPECT_EQ(peer.rows[0][0].codePoint, U'\u2584');
    EXPECT_EQ(peer.Columns(), 4);
}

// Shapes drawn from geometry, white on black: the share of ink pixels in the 7 x 14 cell.
TEST(ArtScore, GeometricCharactersCoverTheirShare) {
    struct Case {
        const char* text;
        int inkPixels;
    };
    const Case cases[] = {
        {"\u2588", 98},  // full block
        {"\u2584", 49},  // lower half
        {"\u258C", 42},  // left half: columns 0..2 (centres left of the middle)
        {"\u2590", 56},  // right half: columns 3..6
        {"\u2597", 28},  // lower-right quadrant: columns 3..6, rows 7..13
        {"\u2580", 49},  // upper half
        {" ", 0},
    };
    for (const auto& c : cases) {
        const std::string text = std::string("\x1B[97;40m") + c.text;
        const RenderedArt art =
            RenderArt(ParseArtText(text, ArtEncoding::Utf8), BuiltInFontBlock());
        ASSERT_EQ(art.image.width, 7) << c.text;
        int ink = 0;
        for (std::size_t i = 0; i < art.image.rgb.size(); i += 3) ink += art.image.rgb[i] == 255;
        EXPECT_EQ(ink, c.inkPixels) << c.text;
        EXPECT_EQ(art.unknownCharacters, 0) << c.text;
    }
}

// The same text drawn in our palette and in the one chafa assumes: a space on background 1 and a
// full block in colour 8 (bright black), red first in the image.
TEST(ArtScore, PeerPaletteDrawsTheColoursThatPeerAssumes) {
    const ArtText text = ParseArtText("\x1B[90;41m \u2588", ArtEncoding::Utf8);
    const RenderedArt ours = RenderArt(text, BuiltInFontBlock());
    const RenderedArt chafas =
        RenderArt(text, BuiltInFontBlock(), EnginePalette(FindNamedPalette("chafa")->colors));
    ASSERT_EQ(ours.image.width, 14);
    ASSERT_EQ(chafas.image.width, 14);
    const auto pixel = [](const RenderedArt& art, int x) {
        const std::uint8_t* p = &art.image.rgb[static_cast<std::size_t>(x) * 3];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(pixel(ours, 0), (std::array<int, 3>{128, 0, 0}));
    EXPECT_EQ(pixel(chafas, 0), (std::array<int, 3>{128, 0, 0}));
    EXPECT_EQ(pixel(ours, 10), (std::array<int, 3>{128, 128, 128}));
    EXPECT_EQ(pixel(chafas, 10), (std::array<int, 3>{64, 64, 64}));
}

// Probes of single pixels (row, column) of mosaic characters, white on black.
TEST(ArtScore, MosaicCharactersInkTheirSide) {
    struct Probe {
        const char* text;
        int row;
        int column;
        bool ink;
    };
    const Probe probes[] = {
        {"\U0001FB3D", 13, 3, true},   // lower-left wedge below (0, 2/3)..(1, 1)
        {"\U0001FB3D", 8, 0, false},   //   above the line
        {"\U0001FB53", 8, 0, true},    // its complement, the upper-right part
        {"\U0001FB53", 13, 3, false},  //
        {"\U0001FB6C", 7, 0, true},    // left triangle between the diagonals
        {"\U0001FB6C", 7, 6, false},   //
        {"\U0001FB00", 0, 0, true},    // sextant: upper-left sixth only
        {"\U0001FB00", 0, 6, false},   //
        {"\U0001FB00", 13, 0, false},  //
        {"\u2801", 1, 1, true},        // braille dot 1
        {"\u2801", 13, 6, false},      //
        {"\u2593", 0, 0, true},        // dark shade: three pixels in four
    };
    for (const auto& p : probes) {
        const std::string text = std::string("\x1B[97;40m") + p.text;
        const RenderedArt art =
            RenderArt(ParseArtText(text, ArtEncoding::Utf8), BuiltInFontBlock());
        ASSERT_EQ(art.image.width, 7) << p.text;
        EXPECT_EQ(art.image.rgb[(p.row * 7 + p.column) * 3] == 255, p.ink)
            << p.text << " at " << p.row << ", " << p.column;
    }
}

TEST(ArtScore, AreaAverageAndFigures) {
    // 3 x 1 to 2 x 1: each target pixel takes one and a half source pixels.
    const RgbImage picture{3, 1, {0, 0, 0, 90, 90, 90, 255, 255, 255}};
    const RgbImage resized = ResizeByAreaAverage(picture, 2, 1);
    EXPECT_EQ(resized.rgb, (std::vector<std::uint8_t>{30, 30, 30, 200, 200, 200}));

    RgbImage grey{16, 16, std::vector<std::uint8_t>(16 * 16 * 3, 128)};
    const ArtScore same = ScoreArt(grey, grey);
    EXPECT_DOUBLE_EQ(same.meanDe2000, 0.0);
    EXPECT_NEAR(same.blurredDe2000, 0.0, 1e-9);
    EXPECT_NEAR(same.lightnessSsim, 1.0, 1e-9);
    // A checkerboard of black and white: far apart pixel by pixel, mid-grey from a distance.
    RgbImage checker = grey;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            for (int c = 0; c < 3; ++c) checker.rgb[(y * 16 + x) * 3 + c] = (x + y) % 2 ? 255 : 0;
        }
    }
    const RgbImage linearGrey{16, 16, std::vector<std::uint8_t>(16 * 16 * 3, 188)};  // 50% light
    const ArtScore dithered = ScoreArt(checker, linearGrey);
    EXPECT_GT(dithered.meanDe2000, 20.0);
    EXPECT_LT(dithered.blurredDe2000, 1.0);
    EXPECT_LT(dithered.lightnessSsim, 0.2);
}

}  // namespace

}  // namespace glyphoria

// The art picture drawn from the cells when asked for: nothing drawn for a text-only conversion,
// and the same pixels as the drawing made cell by cell while converting (error diffusion draws
// as it goes), for plain text and for two-colour characters with their own halves.
#include "engine/art_drawing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/converter.h"
#include "library/conversion_settings.h"
#include "res/font_block.h"

namespace glyphoria {
namespace {

// A converter holding a photograph-like picture: smooth gradients with a few hard edges.
void LoadPicture(CConverter& converter, int width, int height) {
    // The picture goes straight into the source raster instead of through a file, so the source
    // size fields must be set here to match it.
    converter.Initialize(BuiltInFontBlock());
    converter.m_srcRaster.Resize(width, height);
    converter.m_srcWidth = width;
    converter.m_srcHeight = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = converter.m_srcRaster.Pixel(y, x);
            p[0] = static_cast<std::uint8_t>(x * 255 / width);
            // Patches of 9 by 11 pixels alternate between a vertical gradient and the constant 40,
            // which makes the hard edges. The third byte adds more of them where x * y wraps from
            // 250 to 0.
            p[1] = static_cast<std::uint8_t>((x / 9 + y / 11) % 2 == 0 ? y * 255 / height : 40);
            p[2] = static_cast<std::uint8_t>((x * y) % 251);
        }
    }
}

ConversionSettings SettingsFor(const std::string& board, const std::string& dither) {
    ConversionSettings settings;
    EXPECT_EQ(ApplyOption(settings, "width", "30"), "");
    EXPECT_EQ(ApplyOption(settings, "colors", "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15"), "");
    EXPECT_EQ(ApplyOption(settings, "preset", "3"), "");
    // An empty board or dither leaves that setting at its default, so callers name only what their
    // test is about.
    for (const auto& [name, value] : {std::pair{"board", board}, std::pair{"dither", dither}}) {
        if (!value.empty()) {
            EXPECT_EQ(ApplyOption(settings, name, value), "");
        }
    }
    return settings;
}

TEST(ArtDrawing, ATextOnlyConversionDrawsNothingUntilAskedFor) {
    CConverter converter;
    LoadPicture(converter, 210, 140);
    const ConversionSettings settings = SettingsFor("", "");
    ASSERT_EQ(PrepareConversion(converter, settings, ""), "");
    ASSERT_TRUE(ConvertLoaded(converter, settings));
    // This has to be checked before DrawnArt is called, because that call is the request that
    // makes the drawing.
    EXPECT_EQ(converter.m_artRaster.Width() * converter.m_artRaster.Height(), 0);
    const PixelRaster& art = converter.DrawnArt();
    EXPECT_EQ(art.Width(), converter.m_artWidth);
    EXPECT_EQ(art.Height(), converter.m_artHeight);
    EXPECT_EQ(converter.m_artWidth, 30 * kHalfCellWidth);
}

TEST(ArtDrawing, DrawnFromTheCellsAsWhileConverting) {
    for (const char* board : {"", "ptt", "smth"}) {
        SCOPED_TRACE(board);
        CConverter converter;
        LoadPicture(converter, 210, 140);
        const ConversionSettings settings = SettingsFor(board, "diffuse:0.5");
        ASSERT_EQ(PrepareConversion(converter, settings, ""), "");
        ASSERT_TRUE(ConvertLoaded(converter, settings));
        // Without this check the test could pass for nothing: if the conversion had not drawn as
        // it went, DrawnArt would itself draw from the cells and both sides would come from the
        // same path.
        ASSERT_TRUE(converter.DrawsWhileConverting());
        const PixelRaster& whileConverting = converter.DrawnArt();
        // The second drawing gets its own raster of the art's size and uses only the finished grid
        // and the palette, so the cells must hold all that the drawing needs.
        PixelRaster fromCells(converter.m_artWidth, converter.m_artHeight);
        DrawAllCells(converter, converter.m_cellGrid, converter.GetPalette(), fromCells);
        for (int y = 0; y < converter.m_artHeight; ++y) {
            // Rows are compared one at a time so that a mismatch names its row. Both sides use the
            // row length of fromCells, which was made at exactly the art's width.
            ASSERT_EQ(std::vector<std::uint8_t>(fromCells.Row(y),
                                                fromCells.Row(y) + fromCells.RowBytes()),
                      std::vector<std::uint8_t>(whileConverting.Row(y),
                                                whileConverting.Row(y) + fromCells.RowBytes()))
                << "row " << y;
        }
    }
}

}  // namespace
}  // namespace glyphoria

// Loading decoded pixels: the same raster and sizes as a BMP file of those pixels.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/converter.h"
#include "tests/support/bmp_fixture.h"

namespace glyphoria {

namespace {

// Loads pictures into the converter from packed pixels or from a ready raster, and checks the
// stored size and bytes afterwards. Accepted input is compared with the same picture read from a
// BMP file, or with a copy of the raster handed over. The refusal tests first load a small 2 by 3
// picture, then offer bad input and check that this picture is still there unchanged.
TEST(LoadPixels, LoadsLikeTheSameBmpFile) {
    const BmpFixture fixture = PatternFixture(24, 37, 11);
    CConverter fromFile;
    ASSERT_TRUE(fromFile.LoadPicture(WriteTempFile("pixels.bmp", fixture.Bytes())));
    const PixelRaster::Bytes expected = fromFile.m_srcRaster.bytes;

    std::vector<std::uint8_t> rgb;
    for (int row = 0; row < 11; ++row) {
        for (int column = 0; column < 37; ++column) {
            const auto bgr = ExpectedBgr(fixture, row, column);
            // The fixture gives blue, green, red, while LoadPixels takes red, green, blue, so each
            // triple is reversed. Rows go in from 0 upwards with no padding between them: 37 x 11
            // x 3 = 1221 bytes.
            rgb.insert(rgb.end(), {bgr[2], bgr[1], bgr[0]});
        }
    }
    CConverter fromPixels;
    ASSERT_TRUE(fromPixels.LoadPixels(rgb.data(), 37, 11));
    EXPECT_EQ(fromPixels.m_srcWidth, fromFile.m_srcWidth);
    EXPECT_EQ(fromPixels.m_srcHeight, fromFile.m_srcHeight);
    EXPECT_EQ(fromPixels.m_srcRaster.bytes, expected);
}

TEST(LoadPixels, RefusesSizesOutsideTheRasterAndChangesNothing) {
    CConverter converter;
    // Large enough for the biggest sizes tried below, so even a size accepted by mistake would be
    // read from inside this buffer.
    const std::vector<std::uint8_t> rgb(801 * 601 * 3, 77);
    ASSERT_TRUE(converter.LoadPixels(rgb.data(), 2, 3));
    const PixelRaster::Bytes before = converter.m_srcRaster.bytes;
    // Each pair breaks one limit at a time: 801 is one column too wide, 601 one row too high.
    const int sizes[][2] = {{0, 1}, {1, 0}, {-1, 5}, {801, 600}, {800, 601}};
    for (const auto& size : sizes) {
        EXPECT_FALSE(converter.LoadPixels(rgb.data(), size[0], size[1]))
            << size[0] << "x" << size[1];
    }
    EXPECT_FALSE(converter.LoadPixels(nullptr, 2, 2));
    EXPECT_EQ(converter.m_srcWidth, 2);
    EXPECT_EQ(converter.m_srcHeight, 3);
    EXPECT_EQ(converter.m_srcRaster.bytes, before);
    // The limits are inclusive, and earlier refusals do not keep a later picture from loading.
    EXPECT_TRUE(converter.LoadPixels(rgb.data(), 800, 600));
}

// A raster already in the engine's layout is taken as it is, without a copy: its memory becomes
// the loaded picture's, cut to the picture where the raster is larger.
TEST(LoadPixels, TakePictureKeepsTheRasterItIsGiven) {
    PixelRaster raster(40, 12);
    // The cast keeps the value modulo 256, so byte 20 becomes 260 - 256 = 4. As 13 is odd, the
    // values repeat only after 256 bytes, which makes shifted pixels show up.
    for (std::size_t i = 0; i < raster.bytes.size(); ++i)
        raster.bytes[i] = static_cast<std::uint8_t>(i * 13);
    // The contents must be copied before the move, because the raster gives its memory away.
    const PixelRaster original = raster;
    const std::uint8_t* memory = raster.bytes.data();
    CConverter converter;
    ASSERT_TRUE(converter.TakePicture(std::move(raster), 37, 11));
    EXPECT_EQ(converter.m_srcRaster.bytes.data(), memory);
    EXPECT_EQ(converter.m_srcWidth, 37);
    EXPECT_EQ(converter.m_srcHeight, 11);
    for (int row = 0; row < 11; ++row) {
        // Row() is asked of each raster separately, so their row lengths in memory may differ.
        // Only the picture's 37 x 3 = 111 bytes are compared, not columns 37 to 39 of the
        // original.
        EXPECT_EQ(std::memcmp(converter.m_srcRaster.Row(row), original.Row(row), 37 * 3), 0) << row;
    }
}

TEST(LoadPixels, TakePictureRefusesAndChangesNothing) {
    CConverter converter;
    ASSERT_TRUE(converter.TakePicture(PixelRaster(2, 3), 2, 3));
    const PixelRaster::Bytes before = converter.m_srcRaster.bytes;
    const struct {
        int rasterWidth, rasterHeight, width, height;
        // The oversized cases use a raster that matches the picture, so only the limit can refuse
        // them. In the last two the picture is one pixel wider or higher than its raster.
        RefusalCode code;
    } cases[] = {
        {1, 1, 0, 1, RefusalCode::Damaged},          {1, 1, 1, 0, RefusalCode::Damaged},
        {801, 600, 801, 600, RefusalCode::TooLarge}, {800, 601, 800, 601, RefusalCode::TooLarge},
        {10, 10, 11, 10, RefusalCode::Damaged},      {10, 10, 10, 11, RefusalCode::Damaged},
    };
    for (const auto& c : cases) {
        PixelRaster raster(c.rasterWidth, c.rasterHeight);
        // Noted before the call, since std::move is only a cast and the memory changes hands only
        // if TakePicture really takes it.
        const std::uint8_t* memory = raster.bytes.data();
        const Refusal taken = converter.TakePicture(std::move(raster), c.width, c.height);
        EXPECT_EQ(taken.Code(), c.code) << c.width << "x" << c.height << ": " << taken.Message();
        EXPECT_FALSE(taken.Reason().empty());
        // A refused raster is still the caller's: moved from in name only.
        EXPECT_EQ(raster.bytes.data(), memory);  // NOLINT(bugprone-use-after-move)
    }
    // Checked once after all the cases, so a change made by one of them would show here without
    // telling which.
    EXPECT_EQ(converter.m_srcWidth, 2);
    EXPECT_EQ(converter.m_srcHeight, 3);
    EXPECT_EQ(converter.m_srcRaster.bytes, before);
}

}  // namespace

}  // namespace glyphoria

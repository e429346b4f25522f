// Loading decoded pixels: the same raster and sizes as a BMP file of those pixels.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/converter.h"
#include "tests/bmp_fixture.h"

namespace glyphoria {

namespace {

TEST(LoadPixels, LoadsLikeTheSameBmpFile) {
    // A row of 37 pixels takes 111 bytes, which a BMP file pads to 112. The pixel buffer below has
    // no padding, so the two loads agree only if each handles its own row length.
    const BmpFixture fixture = PatternFixture(24, 37, 11);
    CConverter fromFile;
    ASSERT_TRUE(fromFile.LoadPicture(WriteTempFile("pixels.bmp", fixture.Bytes())));
    const PixelRaster::Bytes expected = fromFile.m_srcRaster.bytes;

    std::vector<std::uint8_t> rgb;
    for (int row = 0; row < 11; ++row) {
        for (int column = 0; column < 37; ++column) {
            const auto bgr = ExpectedBgr(fixture, row, column);
            // The fixture gives blue first and LoadPixels takes red first, so the channels are
            // swapped here.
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
    // Large enough for 801 x 600 and 800 x 601, so those sizes are refused for their dimensions
    // and not for want of data.
    const std::vector<std::uint8_t> rgb(801 * 601 * 3, 77);
    ASSERT_TRUE(converter.LoadPixels(rgb.data(), 2, 3));
    const PixelRaster::Bytes before = converter.m_srcRaster.bytes;
    // Zero and negative sizes, then one pixel beyond each limit in turn.
    const int sizes[][2] = {{0, 1}, {1, 0}, {-1, 5}, {801, 600}, {800, 601}};
    for (const auto& size : sizes) {
        EXPECT_FALSE(converter.LoadPixels(rgb.data(), size[0], size[1]))
            << size[0] << "x" << size[1];
    }
    EXPECT_FALSE(converter.LoadPixels(nullptr, 2, 2));
    EXPECT_EQ(converter.m_srcWidth, 2);
    EXPECT_EQ(converter.m_srcHeight, 3);
    EXPECT_EQ(converter.m_srcRaster.bytes, before);
    // The exact limit is accepted, and the refusals before it have not made the converter
    // unusable.
    EXPECT_TRUE(converter.LoadPixels(rgb.data(), 800, 600));
}

}  // namespace

}  // namespace glyphoria

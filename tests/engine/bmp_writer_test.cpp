/*
 * Writes pictures with WriteBmp and reads the files back as bytes to check headers, row order,
 * padding, sizes without pixels and failed writes. The layout expected throughout is 54 bytes of
 * headers, then the rows from bottom to top, each 3 * width bytes rounded up to a multiple of 4. A
 * file already at the target must be either replaced as a whole or left as it was.
 */
#include "engine/bmp_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fstream>
#include <set>

#include "engine/byte_order.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/test_folder.h"

namespace glyphoria {

namespace {

// The four bytes from this offset must lie inside the vector, so the tests assert the file size
// before they call this.
std::uint32_t Le32At(const std::vector<std::uint8_t>& b, std::size_t at) {
    return ReadLe32(b.data() + at);
}

struct SizeCase {
    int width, height;
    std::size_t fileSize;
    int rowLength;
};

TEST(BmpWriter, LaysOutHeadersAndPaddedRows) {
    static PixelRaster raster;
    std::fill(raster.bytes.begin(), raster.bytes.end(),
              0xAB);  // bytes after a row's last pixel must not leak into the padding
    // For 7 by 14, a row of 21 bytes is padded to 24, and 54 + 14 * 24 = 390. For 800 by 588, a
    // row is 2400 bytes with no padding, and 54 + 588 * 2400 = 1411254.
    const SizeCase cases[] = {{7, 14, 390, 24}, {800, 588, 1411254, 2400}, {1, 3, 54 + 12, 4}};
    for (const auto& c : cases) {
        const std::string path = WriteTempFile("layout.bmp", {});
        ASSERT_TRUE(WriteBmp(path, c.width, c.height, raster, kRasterWidth));
        const auto bytes = ReadFileBytes(path);
        ASSERT_EQ(bytes.size(), c.fileSize);
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
        EXPECT_EQ(Le32At(bytes, 2), c.fileSize);
        EXPECT_EQ(Le32At(bytes, 10), 54u);
        EXPECT_EQ(Le32At(bytes, 14), 40u);
        EXPECT_EQ(Le32At(bytes, 18), static_cast<std::uint32_t>(c.width));
        EXPECT_EQ(Le32At(bytes, 22), static_cast<std::uint32_t>(c.height));
        EXPECT_EQ(bytes[26] | bytes[27] << 8, 1);
        EXPECT_EQ(bytes[28] | bytes[29] << 8, 24);
        // The rest of the header stays zero: no compression, and no image size, resolution or
        // palette counts stated.
        for (std::size_t at = 30; at < 54; ++at) EXPECT_EQ(bytes[at], 0) << at;
        for (int row = 0; row < c.height; ++row) {
            for (int pad = 3 * c.width; pad < c.rowLength; ++pad) {
                EXPECT_EQ(bytes[54 + row * c.rowLength + pad], 0);
            }
        }
    }
}

TEST(BmpWriter, TopLeftPixelIsFirstPixelOfLastRow) {
    static PixelRaster raster;
    raster.Pixel(0, 0)[0] = 1;
    raster.Pixel(0, 0)[1] = 2;
    raster.Pixel(0, 0)[2] = 3;
    // Two pixels take 6 bytes, padded to 8, so the three rows start at 54, 62 and 70 and this
    // pixel of the bottom row comes first.
    raster.Pixel(2, 0)[0] = 9;
    const std::string path = WriteTempFile("corner.bmp", {});
    ASSERT_TRUE(WriteBmp(path, 2, 3, raster, kRasterWidth));
    const auto bytes = ReadFileBytes(path);
    EXPECT_EQ(bytes[54], 9);              // first row in the file: the bottom row
    EXPECT_EQ(bytes[54 + 2 * 8 + 0], 1);  // last row: the top row
    EXPECT_EQ(bytes[54 + 2 * 8 + 1], 2);
    EXPECT_EQ(bytes[54 + 2 * 8 + 2], 3);
}

// A picture without rows or columns: the two headers alone, the other size kept as given, and
// a negative size (a top-down picture of no rows) never written.
TEST(BmpWriter, EmptySizesKeepTheOtherSizeInTheHeaders) {
    static PixelRaster raster;
    struct EmptyCase {
        int width, height;
        std::uint32_t biWidth, biHeight;
    };
    // A negative size counts as 0 while the other one is kept: -7 by 14 is written as 0 by 14.
    // INT_MIN cannot be negated and would overflow when multiplied by 3, so it has to be caught
    // before any such arithmetic.
    const EmptyCase cases[] = {{0, 0, 0, 0},     {0, 14, 0, 14},   {7, 0, 7, 0},
                               {798, 0, 798, 0}, {0, 588, 0, 588}, {-7, 14, 0, 14},
                               {14, -28, 14, 0}, {-14, -14, 0, 0}, {INT_MIN, 600, 0, 600}};
    for (const auto& c : cases) {
        const std::string path = WriteTempFile("empty.bmp", {});
        ASSERT_TRUE(WriteBmp(path, c.width, c.height, raster, kRasterWidth));
        const auto bytes = ReadFileBytes(path);
        ASSERT_EQ(bytes.size(), 54u) << c.width << " x " << c.height;
        EXPECT_EQ(Le32At(bytes, 2), 54u) << c.width << " x " << c.height;
        EXPECT_EQ(Le32At(bytes, 18), c.biWidth) << c.width << " x " << c.height;
        EXPECT_EQ(Le32At(bytes, 22), c.biHeight) << c.width << " x " << c.height;
    }
}

TEST(BmpWriter, ReplacesAnExistingFileAndKeepsItWhenWritingFails) {
    static PixelRaster raster;
    // The old file is far longer than the new one, so the size check of 70 bytes shows that no
    // tail of it remains.
    const std::string path = WriteTempFile("replace.bmp", std::vector<std::uint8_t>(5000, 7));
    ASSERT_TRUE(WriteBmp(path, 2, 2, raster, kRasterWidth));
    EXPECT_EQ(ReadFileBytes(path).size(), 54u + 8u * 2u);

    // A target inside a directory that does not exist cannot be written.
    EXPECT_FALSE(WriteBmp(path + ".missing-dir/x.bmp", 2, 2, raster, kRasterWidth));
    EXPECT_EQ(ReadFileBytes(path).size(), 54u + 8u * 2u);
}

TEST(BmpWriter, AFailedWriteKeepsThePreviousFileAndLeavesNoTemporaryFile) {
    static PixelRaster raster;
    const TestFolder dir;
    const std::string path = dir / "ascii.bmp";
    { std::ofstream(path, std::ios::binary) << "previous"; }
    // Declared outside the block so that the result outlives the limit, which must be gone before
    // the checks below read files and report.
    Refusal wrote;
    {
        // The picture needs 54 + 600 * 2400 = 1440054 bytes, so the failure comes after writing
        // has begun, when a partial file could already exist.
        FileSizeLimit limit(1000);  // like a full disk: writes past 1000 bytes fail
        wrote = WriteBmp(path, 800, 600, raster, kRasterWidth);
    }
    EXPECT_FALSE(wrote);
    EXPECT_EQ(wrote.Path(), path);  // the target, not the temporary file beside it
    // The error must be that of the failed write, not one left by closing or removing the
    // temporary file afterwards.
    EXPECT_EQ(wrote.Error(), EFBIG);
    EXPECT_EQ(ReadFileBytes(path),
              (std::vector<std::uint8_t>{'p', 'r', 'e', 'v', 'i', 'o', 'u', 's'}));
    // Listing the whole folder finds a leftover under whatever name the writer gave its temporary
    // file.
    EXPECT_EQ(dir.Names(), std::set<std::string>{"ascii.bmp"}) << "temporary file left behind";
}

}  // namespace

}  // namespace glyphoria

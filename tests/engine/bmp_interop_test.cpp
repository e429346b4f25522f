// BMP files from and for a real third-party tool: ImageMagick.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/bmp_writer.h"
#include "engine/converter.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/run_program.h"

namespace glyphoria {

namespace {

// A small PPM picture with `colors` distinct colours, so ImageMagick picks the depth we want.
std::vector<std::uint8_t> PpmWithColors(int width, int height, int colors) {
    std::string header = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    std::vector<std::uint8_t> bytes(header.begin(), header.end());
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            // The index picks the colour, so equal indices give equal pixels. For r = 1, c = 2 and
            // 16 colours, i = 13 and the red, green and blue bytes are 177, 237 and 134.
            const int i = (r * 7 + c * 3) % colors;
            bytes.insert(bytes.end(), {static_cast<std::uint8_t>(i * 53 % 256),
                                       static_cast<std::uint8_t>(i * 97 % 256),
                                       static_cast<std::uint8_t>(255 - i * 29 % 256)});
        }
    }
    return bytes;
}

// What ImageMagick itself decodes from a file: raw red, green, blue bytes.
std::string ImageMagickPixels(const std::string& path) {
    // The rgb format has no header and the dash sends it to standard output, so at 8 bits the
    // result is exactly width * height * 3 bytes, top row first.
    const auto result = RunProgram({"convert", path, "-depth", "8", "rgb:-"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return result.out;
}

// Reads the little-endian depth field at offset 28. A file too short to hold it gives 0, which
// matches no expected depth.
std::uint16_t BitCountOf(const std::string& path) {
    const auto bytes = ReadFileBytes(path);
    return bytes.size() > 29 ? static_cast<std::uint16_t>(bytes[28] | bytes[29] << 8) : 0;
}

// Reads the low two bytes of the four-byte header size at offset 14, enough to tell 40 from 124.
std::uint32_t InfoSizeOf(const std::string& path) {
    const auto bytes = ReadFileBytes(path);
    return bytes.size() > 17 ? bytes[14] | bytes[15] << 8 : 0;
}

struct InteropCase {
    const char* format;  // ImageMagick output format prefix
    int colors;
    int expectedDepth;
    std::uint32_t expectedInfoSize;  // 40, or the larger header ImageMagick writes by default
};

TEST(BmpInterop, LoadsImageMagickFilesPixelForPixel) {
    const InteropCase cases[] = {
        {"BMP3", 2, 1, 40}, {"BMP3", 16, 4, 40}, {"BMP3", 200, 8, 40}, {"BMP3", 5000, 24, 40},
        {"BMP", 2, 1, 124}, {"BMP", 16, 4, 124}, {"BMP", 200, 8, 124}, {"BMP", 5000, 24, 124},
    };
    // At 37 pixels wide, rows need padding at every depth tested: 5 bytes become 8 at 1 bit, 19
    // become 20 at 4 bits, 37 become 40 at 8 bits and 111 become 112 at 24 bits.
    const int width = 37, height = 23;
    for (const auto& c : cases) {
        const std::string name = std::string(c.format) + "-" + std::to_string(c.colors);
        const std::string ppm =
            WriteTempFile(name + ".ppm", PpmWithColors(width, height, c.colors));
        // The empty file only reserves a path, which ImageMagick then overwrites. The format
        // prefix put before the path chooses the header kind, which the .bmp ending alone would
        // not.
        const std::string bmp = WriteTempFile(name + ".bmp", {});
        // Compression is turned off because the reader refuses run-length files. With the palette
        // type the depth follows from the colour count: 2 colours give 1 bit, 16 give 4 and 200
        // give 8.
        const std::vector<std::string> args = {"convert",
                                               ppm,
                                               "-compress",
                                               "none",
                                               "-type",
                                               c.expectedDepth == 24 ? "truecolor" : "palette",
                                               std::string(c.format) + ":" + bmp};
        auto written = RunProgram(args);
        ASSERT_EQ(written.exitCode, 0) << written.err;
        // These two checks make sure the file is of the kind the case is about; otherwise a load
        // could succeed on a different depth or header and prove nothing for this one.
        ASSERT_EQ(BitCountOf(bmp), c.expectedDepth) << name;
        ASSERT_EQ(InfoSizeOf(bmp), c.expectedInfoSize) << name;

        CConverter converter;
        ASSERT_TRUE(converter.LoadPicture(bmp)) << name << " header " << InfoSizeOf(bmp);
        ASSERT_EQ(converter.m_srcWidth, width);
        ASSERT_EQ(converter.m_srcHeight, height);
        // The reference is ImageMagick's reading of the same BMP, not the PPM it was made from, so
        // both readers are judged on the same bytes. The size check keeps the indexing below in
        // range.
        const std::string rgb = ImageMagickPixels(bmp);
        ASSERT_EQ(rgb.size(), static_cast<std::size_t>(width * height * 3));
        for (int r = 0; r < height; ++r) {
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* bgr = converter.m_srcRaster.Pixel(r, x);
                // The output is held as char, which may be signed, so a value such as 200 could
                // read as -56 without this cast.
                const auto* expected =
                    reinterpret_cast<const std::uint8_t*>(&rgb[(r * width + x) * 3]);
                // The raster stores blue, green, red and ImageMagick gives red, green, blue, so
                // the outer two indices are swapped.
                ASSERT_EQ(bgr[2], expected[0]) << name << " " << r << "," << x;
                ASSERT_EQ(bgr[1], expected[1]) << name << " " << r << "," << x;
                ASSERT_EQ(bgr[0], expected[2]) << name << " " << r << "," << x;
            }
        }
    }
}

TEST(BmpInterop, ImageMagickReadsWrittenFilesAsTheSamePixels) {
    static PixelRaster raster;
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 13; ++c) {
            std::uint8_t* p = raster.Pixel(r, c);
            // The largest values are 160, 180 and 96, so no byte wraps, and the three channels
            // follow different rules so that swapped channels or axes show up.
            p[0] = static_cast<std::uint8_t>(r * 20);
            p[1] = static_cast<std::uint8_t>(c * 15);
            p[2] = static_cast<std::uint8_t>(r * c);
        }
    }
    const std::string path = WriteTempFile("written.bmp", {});
    // Thirteen pixels take 39 bytes and are padded to 40, so a wrong row length would shift the
    // rows that follow.
    ASSERT_TRUE(WriteBmp(path, 13, 9, raster, kRasterWidth));
    const std::string rgb = ImageMagickPixels(path);
    ASSERT_EQ(rgb.size(), 13u * 9u * 3u);
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 13; ++c) {
            const std::uint8_t* p = raster.Pixel(r, c);
            const auto* got = reinterpret_cast<const std::uint8_t*>(&rgb[(r * 13 + c) * 3]);
            EXPECT_EQ(got[0], p[2]);
            EXPECT_EQ(got[1], p[1]);
            EXPECT_EQ(got[2], p[0]);
        }
    }
}

}  // namespace

}  // namespace glyphoria

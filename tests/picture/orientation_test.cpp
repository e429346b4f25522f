// Reading a photo's orientation tag and turning pixels to match it.
#include "picture/orientation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace glyphoria {

namespace {

// The length comes from the string, not from a terminator, so zero bytes inside a block survive;
// an empty string gives an empty vector.
std::vector<std::uint8_t> Block(const std::string& bytes) {
    return {bytes.begin(), bytes.end()};
}

struct TagCase {
    const char* name;
    std::string block;
    int orientation;
};

TEST(Orientation, ReadsTheTagInEitherByteOrder) {
    using namespace std::string_literals;
    // Tag 0x0112, type 3, count 1, then the value 8 in the first two bytes of a four-byte field.
    // Without the s suffix the string would end at its first zero byte, after two bytes.
    const std::string entryBig = "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x08\x00\x00"s;
    const std::string entryLittle = "\x12\x01\x03\x00\x01\x00\x00\x00\x03\x00\x00\x00"s;
    // The directory offset 8 counts from the byte-order mark, not from the Exif prefix, so the
    // entry count follows the offset directly. Blocks without a usable value from 1 to 8 must give
    // 1.
    const TagCase cases[] = {
        {"big-endian", "Exif\0\0MM\0\x2A\0\0\0\x08\0\x01"s + entryBig, 8},
        {"little-endian", "Exif\0\0II\x2A\0\x08\0\0\0\x01\0"s + entryLittle, 3},
        {"out of range", "Exif\0\0II\x2A\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x09\0\0\0"s, 1},
        {"directory past the end", "Exif\0\0II\x2A\0\xFF\xFF\0\0"s, 1},
        {"entries cut short", "Exif\0\0MM\0\x2A\0\0\0\x08\0\x05"s + entryBig.substr(0, 6), 1},
        {"not Exif", "XMP\0\0\0MM\0\x2A\0\0\0\x08\0\x01"s + entryBig, 1},
        {"empty", "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto block = Block(c.block);
        EXPECT_EQ(ExifOrientation(block.data(), block.size()), c.orientation);
    }
}

TEST(Orientation, TurnsAndMirrorsTheStoredPixels) {
    // Stored 3 x 2, pixel values 0..5 row by row:  0 1 2 / 3 4 5.
    const std::vector<std::vector<std::uint8_t>> shown = {
        {0, 1, 2, 3, 4, 5}, {2, 1, 0, 5, 4, 3}, {5, 4, 3, 2, 1, 0}, {3, 4, 5, 0, 1, 2},
        {0, 3, 1, 4, 2, 5}, {3, 0, 4, 1, 5, 2}, {5, 2, 4, 1, 3, 0}, {2, 5, 1, 4, 0, 3},
    };
    for (int orientation = 1; orientation <= 8; ++orientation) {
        RgbPicture picture{3, 2, 3, 2, {}};
        // All three channels hold the pixel's number, so one byte per pixel is enough to trace
        // where it went.
        for (std::uint8_t v = 0; v < 6; ++v) picture.rgb.insert(picture.rgb.end(), {v, v, v});
        ApplyOrientation(picture, orientation);
        std::vector<std::uint8_t> values;
        for (std::size_t i = 0; i < picture.rgb.size(); i += 3) values.push_back(picture.rgb[i]);
        EXPECT_EQ(values, shown[orientation - 1]) << orientation;
        // Orientations 5 to 8 swap the sides: 6 turns 0 1 2 / 3 4 5 into 3 0 / 4 1 / 5 2, two
        // wide. The flat list of values alone would not show the row length.
        EXPECT_EQ(picture.width, orientation >= 5 ? 2 : 3) << orientation;
        EXPECT_EQ(picture.originalWidth, picture.width) << orientation;
    }
}

}  // namespace

}  // namespace glyphoria

/*
 * Finds the orientation in an Exif block and rearranges the pixels to match. ExifOrientation walks
 * the first TIFF directory and falls back to 1, which ApplyOrientation leaves untouched. Shown
 * maps each stored pixel to its place, and SwapsSides tells when rows become columns.
 */
#include "picture/orientation.h"

#include <cstring>
#include <vector>

#include "picture/byte_reader.h"

namespace glyphoria {

namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;
constexpr std::size_t kExifHeader = 6;  // "Exif\0\0"

// Where stored pixel (column, row) of a `width` x `height` picture lands when shown.
struct Target {
    int x, y;
};

Target Shown(int orientation, int column, int row, int width, int height) {
    switch (orientation) {
        case 2:
            return {width - 1 - column, row};
        case 3:
            return {width - 1 - column, height - 1 - row};
        case 4:
            return {column, height - 1 - row};
        case 5:
            return {row, column};
        case 6:
            // The top stored row becomes the right column: in a 4 x 3 picture, (0, 0) lands at (2,
            // 0) and (3, 0) at (2, 3).
            return {height - 1 - row, column};
        case 7:
            return {height - 1 - row, width - 1 - column};
        case 8:
            return {row, width - 1 - column};
        default:
            return {column, row};
    }
}

}  // namespace

int ExifOrientation(const std::uint8_t* block, std::size_t size) {
    if (size < kExifHeader + 8 || std::memcmp(block, "Exif\0\0", kExifHeader) != 0) return 1;
    // TIFF offsets count from after the Exif header; "MM" there means big-endian.
    ByteReader tiff{block + kExifHeader, size - kExifHeader, block[kExifHeader] == 'M'};
    const std::size_t directory = tiff.U32(4);
    if (!tiff.Has(directory, 2)) return 1;
    const std::uint32_t entries = tiff.U16(directory);
    for (std::uint32_t i = 0; i < entries; ++i) {
        const std::size_t entry = directory + 2 + i * 12;
        if (!tiff.Has(entry, 12)) break;
        if (tiff.U16(entry) != kOrientationTag || tiff.U16(entry + 2) != kShortType) continue;
        // A short fills the first two bytes of the four-byte value field in either byte order, so
        // a 32-bit read would turn a big-endian 6 into 0x60000.
        const std::uint32_t value = tiff.U16(entry + 8);
        return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
    }
    return 1;
}

bool SwapsSides(int orientation) {
    return orientation >= 5 && orientation <= 8;
}

void ApplyOrientation(RgbPicture& picture, int orientation) {
    if (orientation < 2 || orientation > 8) return;
    const int width = picture.width, height = picture.height;
    const int shownWidth = SwapsSides(orientation) ? height : width;
    // A second buffer, because writing in place would overwrite pixels not yet read.
    std::vector<std::uint8_t> shown(picture.rgb.size());
    const std::uint8_t* source = picture.rgb.data();
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column, source += 3) {
            const Target at = Shown(orientation, column, row, width, height);
            // The stride is the shown width: for orientation 6 at 4 x 3, (3, 0) goes to byte (3 *
            // 3 + 2) * 3 = 33 of 36.
            std::memcpy(&shown[(static_cast<std::size_t>(at.y) * shownWidth + at.x) * 3], source,
                        3);
        }
    }
    picture.rgb = std::move(shown);
    if (SwapsSides(orientation)) {
        std::swap(picture.width, picture.height);
        std::swap(picture.originalWidth, picture.originalHeight);
    }
}

}  // namespace glyphoria

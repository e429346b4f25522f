// A decoded picture as the loader hands it on, and why a file could not be decoded.
#pragma once

#include <cstdint>
#include <vector>

namespace glyphoria {

// Top-down red, green, blue pixels, 3 bytes each, rows without gaps; already fitted inside
// 800 x 600 when the loader returns it.
struct DecodedPicture {
    int width = 0, height = 0;
    int originalWidth = 0, originalHeight = 0;  // the picture's own size, before any fit
    std::vector<std::uint8_t> rgb;
};

enum class PictureRefusal {
    None,
    NotFound,
    Permission,
    NotRegularFile,
    NotAPicture,
    Damaged,
    Unsupported,
    TooLarge,  // beyond the PictureLimits
    NoMemory,  // the system could not give the memory, though within the limits
};

}  // namespace glyphoria

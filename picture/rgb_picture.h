// A picture as the decoders give it: top-down red, green, blue pixels, 3 bytes each, rows without
// gaps. The door to the decoders (picture_loader.h) turns it into the converter's layout.
#pragma once

#include <cstdint>
#include <vector>

namespace glyphoria {

struct RgbPicture {
    int width = 0, height = 0;
    int originalWidth = 0, originalHeight = 0;  // the picture's own size, before any fit
    std::vector<std::uint8_t> rgb;
};

}  // namespace glyphoria

/*
 * Copies a decoder's RGB picture row by row into a new raster, swapping red and blue on the way.
 */
#include "picture/decoded_picture.h"

#include <cstddef>

namespace glyphoria {

DecodedPicture DecodedPicture::FromRgb(const RgbPicture& picture) {
    DecodedPicture decoded;
    decoded.pixels.Resize(picture.width, picture.height);
    decoded.originalWidth = picture.originalWidth;
    decoded.originalHeight = picture.originalHeight;
    // Source rows have no padding: at 5 pixels wide, row 2 starts at byte 30. The cast comes first
    // so the product cannot overflow int.
    const auto rowBytes = static_cast<std::size_t>(picture.width) * 3;
    for (int row = 0; row < picture.height; ++row) {
        const std::uint8_t* source = picture.rgb.data() + static_cast<std::size_t>(row) * rowBytes;
        std::uint8_t* target = decoded.pixels.Row(row);
        for (std::size_t x = 0; x < rowBytes; x += 3) {
            target[x] = source[x + 2];
            target[x + 1] = source[x + 1];
            target[x + 2] = source[x];
        }
    }
    return decoded;
}

}  // namespace glyphoria

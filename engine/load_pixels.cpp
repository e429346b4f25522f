// Loading a picture that was decoded elsewhere (any file kind the BMP reader does not take).
#include <algorithm>
#include <new>

#include "engine/converter.h"

namespace glyphoria {

bool CConverter::LoadPixels(const std::uint8_t* rgbTopDown, int width, int height) {
    // A picture larger than 800 x 600 is taken when the art may be larger too (the scale
    // limit), for art that needs more pixels than an 800 x 600 fit has.
    const int maxWidth = std::max(kRasterWidth, m_maxScaledWidth);
    const int maxHeight = std::max(kRasterHeight, m_maxScaledHeight);
    if (rgbTopDown == nullptr || width < 1 || width > maxWidth || height < 1 ||
        height > maxHeight) {
        return false;
    }
    try {
        m_srcRaster.Resize(width, height);
    } catch (const std::bad_alloc&) {
        return false;  // the raster is as it was
    }
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* source = rgbTopDown + static_cast<std::size_t>(row) * width * 3;
        std::uint8_t* target = m_srcRaster.Row(row);
        for (int x = 0; x < width; ++x) {
            target[3 * x] = source[3 * x + 2];
            target[3 * x + 1] = source[3 * x + 1];
            target[3 * x + 2] = source[3 * x];
        }
    }
    m_srcWidth = width;
    m_srcHeight = height;
    return true;
}

}  // namespace glyphoria

// Loading a picture that was decoded elsewhere (any file kind the BMP reader does not take).
#include <algorithm>
#include <new>
#include <string>
#include <utility>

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

Refusal CConverter::TakePicture(PixelRaster&& picture, int width, int height) {
    const int maxWidth = std::max(kRasterWidth, m_maxScaledWidth);
    const int maxHeight = std::max(kRasterHeight, m_maxScaledHeight);
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (width < 1 || height < 1) return {RefusalCode::Damaged, "an empty picture (" + size + ")"};
    if (width > maxWidth || height > maxHeight) {
        return {RefusalCode::TooLarge, size + " pixels: larger than the converter takes (" +
                                           std::to_string(maxWidth) + " x " +
                                           std::to_string(maxHeight) + ")"};
    }
    if (picture.Width() < width || picture.Height() < height) {
        return {RefusalCode::Damaged, "a raster of " + std::to_string(picture.Width()) + " x " +
                                          std::to_string(picture.Height()) +
                                          " pixels cannot hold a picture of " + size};
    }
    picture.Crop(width, height);
    std::swap(m_srcRaster, picture);
    m_srcWidth = width;
    m_srcHeight = height;
    return {};
}

}  // namespace glyphoria

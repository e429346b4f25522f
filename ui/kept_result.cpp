/*
 * Builds a 24-bit BMP file in memory and pairs it with the converter's text. KeepResult reads the
 * converter's present state, so it has to run before another conversion replaces that.
 */
#include "ui/kept_result.h"

#include <algorithm>

#include "engine/bmp_writer.h"

namespace glyphoria {

std::string BmpFileBytes(int width, int height, const PixelRaster& raster, int rowPixels) {
    // The same sizes as the file: negative ones as 0, and none the raster cannot hold.
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Sizes that do not fit give a 0 x 0 picture with headers only: width 10 with rowPixels 8 ends
    // here.
    if (width > rowPixels || rowPixels > raster.Width() || height > raster.Height()) {
        width = 0;
        height = 0;
    }
    const auto headers = BmpHeaders(width, height);
    std::string bytes(headers.begin(), headers.end());
    const std::size_t pixelBytes = 3 * static_cast<std::size_t>(width);
    // BMP rows fill whole groups of 4 bytes: width 5 has 15 pixel bytes and 1 of padding.
    const std::size_t padding = BmpRowLength24(width) - pixelBytes;
    const std::size_t rowStride = static_cast<std::size_t>(rowPixels) * 3;
    bytes.reserve(bytes.size() + (pixelBytes + padding) * static_cast<std::size_t>(height));
    for (int k = 0; k < height && width > 0; ++k) {
        // BMP stores the bottom row first: with height 3, k = 0 copies raster row 2.
        const auto* row = raster.bytes.data() + (height - 1 - k) * rowStride;
        bytes.append(reinterpret_cast<const char*>(row), pixelBytes);
        bytes.append(padding, '\0');
    }
    return bytes;
}

KeptResult KeepResult(const CConverter& converter) {
    return {converter.AnsiText(),
            BmpFileBytes(converter.m_artWidth, converter.m_artHeight, converter.m_artRaster,
                         converter.m_artRaster.Width())};
}

}  // namespace glyphoria

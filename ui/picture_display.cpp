/*
 * Turns one of the converter's pictures into the pixels of the picture area. PictureFor picks
 * raster and size for a view mode, BuildDisplay copies them into one shared buffer, and
 * DisplayImage exposes that buffer, so a build has to come before its result can be read.
 * GridImage builds its own image and leaves the buffer alone.
 */
#include "ui/picture_display.h"

#include <algorithm>
#include <array>

#include "engine/converter.h"
#include "ui/preview_conversion.h"

namespace glyphoria {

namespace {

std::array<std::uint8_t, kRasterBytes> g_displayBuffer{};

struct ShownPicture {
    const PixelRaster* raster = nullptr;
    int width = 0;
    int height = 0;
};

// The raster pointer refers into the converter, so it is used only while that lives. Other modes,
// kNone among them, give a null raster and size 0 x 0.
ShownPicture PictureFor(int viewMode, const CConverter& c) {
    switch (viewMode) {
        case display::kLoaded:
            return {&c.m_srcRaster, c.m_srcWidth, c.m_srcHeight};
        case display::kGrid:
            return {&c.m_scaledRaster, c.m_scaledWidth, c.m_scaledHeight};
        case display::kAscii:
            return {&c.DrawnArt(), c.m_artWidth, c.m_artHeight};
        default:
            return {};
    }
}

// Testing the width first ends the grid lines at the picture's edge. A null `in` marks a row below
// the picture.
void FillRow(std::uint8_t* out, const std::uint8_t* in, int row, int width, bool grid,
             const std::array<std::uint8_t, 3>& window) {
    for (int j = 0; j < kRasterWidth; ++j, out += 3) {
        if (j >= width || in == nullptr) {
            std::copy(window.begin(), window.end(), out);
        } else if (grid && (row % kCellHeight == 0 || j % kHalfCellWidth == 0)) {
            out[0] = 0, out[1] = 0, out[2] = 255;
        } else {
            std::copy(in + j * 3, in + j * 3 + 3, out);
        }
    }
}

}  // namespace

bool BuildDisplay(int viewMode, const CConverter& converter, QColor windowColor) {
    const ShownPicture shown = PictureFor(viewMode, converter);
    if (shown.raster == nullptr) return false;
    const std::array<std::uint8_t, 3> window{std::uint8_t(windowColor.blue()),
                                             std::uint8_t(windowColor.green()),
                                             std::uint8_t(windowColor.red())};
    // A 300 x 200 picture leaves columns 300 to 799 and rows 200 to 599 in the window colour;
    // larger pictures are cut off.
    for (int i = 0; i < kRasterHeight; ++i) {
        const std::uint8_t* in = i < shown.height ? shown.raster->Row(i) : nullptr;
        FillRow(g_displayBuffer.data() + i * kRasterRowBytes, in, i, shown.width,
                viewMode == display::kGrid, window);
    }
    return true;
}

const QImage& DisplayImage() {
    // Wraps the buffer without copying it, so the one static image shows each later build.
    static const QImage image(g_displayBuffer.data(), kRasterWidth, kRasterHeight, kRasterRowBytes,
                              QImage::Format_BGR888);
    return image;
}

QSize ShownPictureSize(int viewMode, const CConverter& converter) {
    const ShownPicture shown = PictureFor(viewMode, converter);
    return {std::max(shown.width, 0), std::max(shown.height, 0)};
}

QImage GridImage(const CConverter& converter) {
    QImage image =
        RasterImage(converter.m_scaledRaster, converter.m_scaledWidth, converter.m_scaledHeight);
    const QRgb red = qRgb(255, 0, 0);
    for (int row = 0; row < image.height(); ++row)
        for (int column = 0; column < image.width(); ++column)
            if (row % kCellHeight == 0 || column % kHalfCellWidth == 0)
                image.setPixel(column, row, red);
    return image;
}

}  // namespace glyphoria

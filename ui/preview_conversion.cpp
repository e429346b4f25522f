/*
 * Runs one conversion in memory for display. CopyPreviewSource takes the pixels out of a loaded
 * converter into a shared, read-only source; ConvertPreview loads such a source into the converter
 * it is given, converts it and returns deep copies of the pictures. The caller holds loadedSource
 * between calls, and it must describe that same converter.
 */
#include "ui/preview_conversion.h"

#include <algorithm>

namespace glyphoria {

std::shared_ptr<const PreviewSource> CopyPreviewSource(const CConverter& converter) {
    const int width = converter.m_srcWidth;
    const int height = converter.m_srcHeight;
    if (width <= 0 || height <= 0) return nullptr;
    auto source = std::make_shared<PreviewSource>();
    source->width = width;
    source->height = height;
    source->rgb.resize(std::size_t(width) * height * 3);
    std::uint8_t* out = source->rgb.data();
    for (int r = 0; r < height; ++r) {
        const std::uint8_t* in = converter.m_srcRaster.Row(r);
        for (int c = 0; c < width; ++c, in += 3, out += 3) {
            // The raster stores blue first, so the outer channels swap: bytes 10, 20, 30 come out
            // as 30, 20, 10.
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }
    return source;
}

QImage RasterImage(const PixelRaster& raster, int width, int height) {
    width = std::min(width, raster.Width());
    height = std::min(height, raster.Height());
    if (width <= 0 || height <= 0) return {};
    // This QImage only borrows the raster's memory; the copy keeps the result valid once the
    // raster is reused.
    return QImage(raster.Row(0), width, height, qsizetype(raster.RowBytes()), QImage::Format_BGR888)
        .copy();
}

PreviewResult ConvertPreview(CConverter& converter, const PreviewRequest& request,
                             std::shared_ptr<const PreviewSource>& loadedSource) {
    PreviewResult result;
    const PreviewSource* source = request.source.get();
    if (source == nullptr || !PrepareConversion(converter, request.settings, "").empty())
        return result;
    if (loadedSource != request.source) {
        // Cleared before loading, so that after a failed load the next request copies its picture
        // in again.
        loadedSource.reset();
        if (!converter.LoadPixels(source->rgb.data(), source->width, source->height)) return result;
        loadedSource = request.source;
    }
    if (!ConvertLoaded(converter, request.settings)) return result;
    result.converted = true;
    result.picture =
        RasterImage(converter.m_scaledRaster, converter.m_scaledWidth, converter.m_scaledHeight);
    result.art = RasterImage(converter.DrawnArt(), converter.m_artWidth, converter.m_artHeight);
    result.columns = converter.m_artWidth / kHalfCellWidth;  // the art holds whole cells
    result.rows = converter.m_artHeight / kCellHeight;
    result.kept = KeepResult(converter, request.settings);
    return result;
}

}  // namespace glyphoria

// One conversion for the live preview: the form's settings applied to a copy of the loaded
// picture in a converter of the preview's own, converted in memory. No file is written and no
// progress text is sent.
#pragma once

#include <QImage>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/converter.h"

namespace glyphoria {

// The loaded picture as the preview takes it: top-down red, green, blue pixels.
struct PreviewSource {
    std::vector<std::uint8_t> rgb;
    int width = 0;
    int height = 0;
};

// A copy of the loaded picture of `converter` (nothing for an empty one).
std::shared_ptr<const PreviewSource> CopyPreviewSource(const CConverter& converter);

struct PreviewRequest {
    std::shared_ptr<const PreviewSource> source;
    double xRate = 1.0;
    double yRate = 1.0;
    int dx = 0;
    int dy = 0;
    std::array<int, 16> colorEnabled = kDefaultColorChoice;
    std::string charsetGbk;
    ColorMatch colorMatch = ColorMatch::Classic;
    DitherSetting dither;
};

struct PreviewResult {
    int generation = 0;
    bool converted = false;  // false: nothing to show (no picture, unusable colours, no memory)
    QImage picture;          // the scaled picture the art was made from
    QImage art;              // the rendered character picture
    int columns = 0;         // the art's size in characters
    int rows = 0;
};

// Converts `request` with `converter` (initialised, the preview's own). `loadedSource` is the
// source the converter holds already: the picture is copied in only when it differs.
PreviewResult ConvertPreview(CConverter& converter, const PreviewRequest& request,
                             std::shared_ptr<const PreviewSource>& loadedSource);

// A deep copy of the top-left width x height pixels of a raster (empty for an empty size).
QImage RasterImage(const PixelRaster& raster, int width, int height);

}  // namespace glyphoria

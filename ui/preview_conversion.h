// One conversion for the live preview: the form's settings value applied to a copy of the loaded
// picture in a converter of the preview's own, converted in memory through the same route as GO.
// No file is written and no progress text is sent.
#pragma once

#include <QImage>
#include <cstdint>
#include <memory>
#include <vector>

#include "library/conversion_settings.h"
#include "picture/decoded_picture.h"
#include "ui/kept_result.h"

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
    ConversionSettings settings = DesktopSettings();
};

struct PreviewResult {
    int generation = 0;
    bool converted = false;  // false: nothing to show (no picture, unusable colours, no memory)
    QImage picture;          // the scaled picture the art was made from
    QImage art;              // the rendered character picture
    int columns = 0;         // the art's size in characters
    int rows = 0;
    KeptResult kept;  // the bytes GO would write for the same settings
};

// Converts `request` with `converter` (the preview's own). `loadedSource` is the source the
// converter holds already: the picture is copied in only when it differs.
PreviewResult ConvertPreview(CConverter& converter, const PreviewRequest& request,
                             std::shared_ptr<const PreviewSource>& loadedSource);

// A deep copy of the top-left width x height pixels of a raster (empty for an empty size).
QImage RasterImage(const PixelRaster& raster, int width, int height);

}  // namespace glyphoria

// A decoded picture as the door to the decoders gives it (picture_loader.h): its pixels already
// in the converter's layout, so that a converter takes them without a copy, with the picture's
// own size before any fit and its frames.
#pragma once

#include "engine/raster.h"
#include "picture/rgb_picture.h"

namespace glyphoria {

struct DecodedPicture {
    // Exactly the picture: Width() x Height() pixels, blue, green, red, row 0 at the top; already
    // fitted inside 800 x 600 (or to the art it was decoded for).
    PixelRaster pixels{0, 0};
    int originalWidth = 0, originalHeight = 0;  // the picture's own size, before any fit
    int frames = 1;                             // the frames the file holds (animated GIFs)
    int frame = 1;                              // the one decoded, 1-based

    int Width() const { return pixels.Width(); }
    int Height() const { return pixels.Height(); }

    // The decoder's picture in the converter's layout (throws std::bad_alloc).
    static DecodedPicture FromRgb(const RgbPicture& picture);
};

}  // namespace glyphoria

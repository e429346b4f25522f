// How much a picture may ask of us. Pictures come from strangers: their headers may declare any
// size, so every decoder checks the declared canvas against these limits before it allocates,
// and no decoder may hold more than the memory budget for one picture.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "picture/decoded_picture.h"
#include "picture/picture_fit.h"

namespace glyphoria {

struct PictureLimits {
    // Pixels a picture may declare (its whole canvas, width x height).
    std::int64_t maxPixels = std::int64_t{128} << 20;
    // Bytes one decoder may allocate for one picture: pixel buffers, a JPEG's coefficients.
    std::int64_t memoryBudget = std::int64_t{192} << 20;
    // The art the picture is for: a large picture is shrunk no further than it needs.
    ArtPixels art;
    // Not a limit but carried with them to every decoder: the colour, red, green, blue, that
    // transparent parts of a picture are laid over (white, an empty page, unless asked).
    std::array<std::uint8_t, 3> background{255, 255, 255};
};

// Files beyond this are refused before they are read: no picture people open is that large.
constexpr std::int64_t kMaxPictureFileBytes = std::int64_t{256} << 20;

// TooLarge when a canvas of `size` has more pixels than the limit, or when `bytesPerPixel`
// bytes for each of them would not fit in the budget; None otherwise (also for an unknown,
// empty size, which the decoder's own allocation limit then bounds).
PictureRefusal CheckDeclaredSize(PictureSize size, int bytesPerPixel, const PictureLimits& limits);

// True when a canvas of `size` has more pixels than the limit allows (an unknown, empty size has
// none); for decoders that need only a few rows of it at a time.
bool BeyondPixelLimit(PictureSize size, const PictureLimits& limits);

// "too large (over 128 megapixels or 192 MB to decode)" for the given limits.
std::string TooLargeReason(const PictureLimits& limits);

}  // namespace glyphoria

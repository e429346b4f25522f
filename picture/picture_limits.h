// How much a picture may ask of us. Pictures come from strangers: their headers may declare any
// size, so every decoder checks the declared canvas against these limits before it allocates,
// and no decoder may hold more than the memory budget for one picture.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "io/refusal.h"
#include "picture/picture_fit.h"

namespace glyphoria {

struct PictureLimits {
    // Pixels a picture may declare (its whole canvas, width x height).
    std::int64_t maxPixels = std::int64_t{128} << 20;
    // The longest side a picture may declare: a row alone of a longer one (and the spans the fit
    // makes for it) would take much of the budget, and no photograph is that long.
    int maxSide = 1 << 16;
    // Bytes one decoder may allocate for one picture: pixel buffers, a JPEG's coefficients.
    std::int64_t memoryBudget = std::int64_t{192} << 20;
    // Bytes of the input itself held in memory while it is decoded (a file or stream read
    // whole); they count against the budget.
    std::int64_t heldBytes = 0;
    // The art the picture is for: a large picture is shrunk no further than it needs.
    ArtPixels art;
    // Not limits but carried with them to every decoder: the colour, red, green, blue, that
    // transparent parts of a picture are laid over (white, an empty page, unless asked), and the
    // frame of an animated picture to decode, 1-based; 0 when none was asked for (the first,
    // and the caller may say that there are others).
    std::array<std::uint8_t, 3> background{255, 255, 255};
    int frame = 0;
    // Reserves, in all, the bytes a decoder will hold from the process's memory budget while the
    // picture is decoded (DecodePicture sets it; may wait for other decodings); none: nothing is
    // reserved. A function, so that a decoder in a library of its own reaches the one budget.
    std::function<void(std::int64_t bytes)> reserve;

    // The frame to decode: 1 when none was asked for.
    int Frame() const { return frame > 0 ? frame : 1; }
    // What the budget leaves a decoder beside the input it holds.
    std::int64_t Room() const { return memoryBudget - heldBytes; }
};

// Files beyond this are refused before they are read: no picture people open is that large.
constexpr std::int64_t kMaxPictureFileBytes = std::int64_t{256} << 20;

// TooLarge when a canvas of `size` has a side longer than the limit (TooLongReason), more
// pixels than the limit, or when `bytesPerPixel` bytes for each of them and `otherBytes` beside
// them would not fit in the budget's room (TooLargeReason); Ok otherwise (also for an unknown,
// empty size, which the decoder's own allocation limit then bounds). A size that passes is
// reserved, with the input held (ReserveDecoding): this may wait for other decodings.
Refusal CheckDeclaredSize(PictureSize size, int bytesPerPixel, const PictureLimits& limits,
                          std::int64_t otherBytes = 0);

// Reserves `bytes` a decoder will hold (within the limits' room, checked before), with the input
// held, through the limits' `reserve`; may wait for other decodings. For decoders that count their
// memory themselves rather than through CheckDeclaredSize.
void ReserveDecoding(const PictureLimits& limits, std::int64_t bytes);

// The refusal of a canvas of `size` with a side or more pixels beyond the limits (an unknown,
// empty size has none), Ok otherwise; for decoders that need only a few rows at a time.
Refusal CheckCanvas(PictureSize size, const PictureLimits& limits);

// "too large (wider or higher than 65536 pixels)" for the given limits.
std::string TooLongReason(const PictureLimits& limits);

// "too large (over 128 megapixels or 192 MB to decode)" for the given limits.
std::string TooLargeReason(const PictureLimits& limits);
// The TooLarge refusal with that reason.
Refusal TooLargeFor(const PictureLimits& limits);

// The refusal of a frame the picture does not have (NoSuchFrame), when the limits ask for a
// frame beyond the `frames` it holds; Ok otherwise.
Refusal CheckFrame(int frames, const PictureLimits& limits);

// "not enough memory": the system could not give what a decoder asked for within the limits.
Refusal NoMemory();

}  // namespace glyphoria

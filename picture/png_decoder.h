// PNG pictures decoded with libpng row by row and shrunk while they are read, the file read
// through a small buffer, so a large photograph needs memory for the fitted picture, never for
// its file or its whole canvas. The
// decoder gives the pixels Qt's PNG reader gives (no gamma applied, 16-bit samples rounded to
// 8 bits, transparency laid over the limits' background), so a picture comes out the same either
// way.
#pragma once

#include <cstddef>
#include <cstdint>

#include "picture/declared_picture.h"
#include "picture/picture_limits.h"
#include "picture/rgb_picture.h"

namespace glyphoria {

// True when the bytes start with the PNG signature; DecodePng has the last word on those.
bool IsPng(const std::uint8_t* bytes, std::size_t size);

// Decodes into `out`, already fitted inside 800 x 600. A canvas beyond the limits is refused
// as TooLarge before any row is decoded; so is an interlaced picture whose rows, which are all
// needed before the first is complete, would not fit in the memory budget. Data that ends
// early or fails its checksums is refused as Damaged, with libpng's message as the reason; so is
// image data beyond what the rows need, unread. The work follows the inflated rows, which are
// held to 4 bytes a pixel at the pixel limit (TooLarge beyond: "too large for this decoder").
Refusal DecodePng(const std::uint8_t* bytes, std::size_t size, const PictureLimits& limits,
                  RgbPicture& out);
// The same for a file of `size` bytes read from `read` as the decoder goes.
Refusal DecodePng(const ReadBytesAt& read, std::uint64_t size, const PictureLimits& limits,
                  RgbPicture& out);

}  // namespace glyphoria

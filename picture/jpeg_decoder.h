// JPEG photographs decoded with libjpeg-turbo straight away, the most common picture kind, so
// converting one does not pay for loading Qt. The decoder works as Qt's JPEG reader does (same
// library and settings, the same reduction while decoding, the orientation tag applied, CMYK
// turned into RGB the same way), so a picture comes out the same either way.
#pragma once

#include <cstddef>
#include <cstdint>

#include "picture/declared_picture.h"
#include "picture/picture_limits.h"
#include "picture/rgb_picture.h"

namespace glyphoria {

// True when the bytes start like a JPEG file; DecodeJpeg has the last word on those.
bool IsJpeg(const std::uint8_t* bytes, std::size_t size);

// Decodes into `out`, reduced by 2, 4 or 8 while decoding when it is larger than 800 x 600
// (never below its fitted size; the caller finishes the fit). Within the limits: a canvas
// beyond them, or a progressive picture whose coefficients would not fit in the budget, is
// refused as TooLarge before any pixel is decoded. Data that ends early, or a segment cut short
// by the next marker, is refused as Damaged rather than completed with grey; a damaged file's
// reason is libjpeg's own message.
Refusal DecodeJpeg(const std::uint8_t* bytes, std::size_t size, const PictureLimits& limits,
                   RgbPicture& out);
// The same for a file of `size` bytes read from `read` through a small buffer as the decoder
// goes, so that the file is never held; segments it skips are not read at all.
Refusal DecodeJpeg(const ReadBytesAt& read, std::uint64_t size, const PictureLimits& limits,
                   RgbPicture& out);

}  // namespace glyphoria

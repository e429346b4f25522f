// JPEG photographs decoded with libjpeg-turbo straight away, the most common picture kind, so
// converting one does not pay for loading Qt. The decoder works as Qt's JPEG reader does (same
// library and settings, the same reduction while decoding, the orientation tag applied), so a
// picture comes out the same either way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "picture/decoded_picture.h"

// The picture at its decoded size (reduced by 2, 4 or 8 while decoding when it is larger than
// 800 x 600, never below its fitted size; the caller finishes the fit). Null for anything this
// decoder leaves to Qt: not a JPEG, CMYK colours, a file libjpeg cannot decode.
std::optional<DecodedPicture> DecodeJpeg(const std::uint8_t* bytes, std::size_t size);

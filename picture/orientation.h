// A photo's orientation tag: reading it from the Exif block and turning the pixels to match.
#pragma once

#include <cstddef>
#include <cstdint>

#include "picture/rgb_picture.h"

namespace glyphoria {

// The orientation (1..8) in an Exif block (the APP1 data after its marker and length, starting
// "Exif\0\0"); 1 (as stored) when the block holds none or is not Exif.
int ExifOrientation(const std::uint8_t* block, std::size_t size);

// True when the orientation shows the picture turned by a quarter (5 to 8).
bool SwapsSides(int orientation);

// Turns and mirrors the pixels from how they are stored to how the orientation says to show
// them (1: as stored, 2: mirrored, 3: half turn, 4: flipped, 5: transposed, 6: quarter turn
// clockwise, 7: transversed, 8: quarter turn anticlockwise).
void ApplyOrientation(RgbPicture& picture, int orientation);

}  // namespace glyphoria

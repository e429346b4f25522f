// Reading a picture file's bytes with plain reads. A file cut while it is read gives a short
// read, refused as a damaged picture, where a mapping of it would fault (SIGBUS).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/raster_memory.h"
#include "picture/decoded_picture.h"

namespace glyphoria {

// A file's bytes, in memory taken as whole huge pages where it is large and not zeroed first:
// the read fills it (a photograph of a few megabytes otherwise costs a page fault per 4 KiB).
using FileBytes = std::vector<std::uint8_t, RasterAllocator<std::uint8_t>>;

// All `size` bytes of the open file `descriptor` (its size when it was opened) into `bytes`.
// Refused: an empty file (NotAPicture), one beyond kMaxPictureFileBytes (TooLarge, unread), a
// large file whose first bytes look like no picture (NotAPicture, unread beyond them), and a
// file that ends before `size` bytes (Damaged).
PictureRefusal ReadWholeFile(int descriptor, std::int64_t size, FileBytes& bytes);

}  // namespace glyphoria

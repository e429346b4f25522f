// Reading a picture file's bytes with plain reads. A file cut while it is read gives a short
// read, refused as a damaged picture, where a mapping of it would fault (SIGBUS).
#pragma once

#include <cstdint>
#include <vector>

#include "picture/decoded_picture.h"

// All `size` bytes of the open file `descriptor` (its size when it was opened) into `bytes`.
// Refused: an empty file (NotAPicture), one beyond kMaxPictureFileBytes (TooLarge, unread), a
// large file whose first bytes look like no picture (NotAPicture, unread beyond them), and a
// file that ends before `size` bytes (Damaged).
PictureRefusal ReadWholeFile(int descriptor, std::int64_t size, std::vector<std::uint8_t>& bytes);

// The decoders behind the door (picture_loader.h), as rows of one table, tried in order: the
// first whose signature test takes a picture decodes it, and its answer is final. The engine's
// own BMP reader comes first and takes every file of the kind it reads, so those load exactly as
// they always have and one it refuses stays refused; libjpeg-turbo takes JPEG photographs, libpng
// PNG pictures, and Qt's readers (a library loaded only then) everything else, each only after
// declared_picture has checked the headers against the limits.
#pragma once

#include <span>

#include "io/refusal.h"
#include "picture/decoded_picture.h"
#include "picture/picture_limits.h"
#include "picture/picture_source.h"

namespace glyphoria {

struct PictureDecoder {
    const char* name;
    // The signature test: whether this decoder takes the picture.
    bool (*takes)(OpenedPicture& picture);
    // Decodes it within the limits into `out`, fitted and in the converter's layout.
    Refusal (*decode)(OpenedPicture& picture, const PictureLimits& limits, DecodedPicture& out);
};

std::span<const PictureDecoder> PictureDecoders();

}  // namespace glyphoria

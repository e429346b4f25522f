// The one door to pictures of every kind, and the one way to hand a decoded picture to a
// converter.
//
// DecodePicture reads a PictureSource (a file, bytes in memory, a stream) in bounded steps and
// gives it to the first decoder of the table in picture_decoders.h that takes it: the engine's
// own BMP reader first, so every file it accepts loads exactly as it always has and a file of its
// own kind that it refuses stays refused; then libjpeg-turbo, libpng and Qt's readers. Only a
// picture whose headers declare a whole picture within the limits is decoded; one whose data
// ends early is refused, never completed; memory the system cannot give refuses this picture
// only. Pictures larger than 800 x 600 come back shrunk to fit, keeping their aspect (or as far
// as the limits' art needs). Every refusal says why and names the source.
//
// Threads: DecodePicture touches no converter, so decodes may run on other threads while
// converters convert, and on several threads at once (they take turns only at Qt).
// LoadDecodedPicture changes only the converter it is given.
#pragma once

#include <optional>
#include <string>

#include "engine/converter.h"
#include "io/refusal.h"
#include "picture/decoded_picture.h"
#include "picture/picture_limits.h"
#include "picture/picture_source.h"

namespace glyphoria {

// A decoded picture, or the refusal of one. A picture or a refusal stands for a result wherever
// one is asked for.
struct PictureResult {
    PictureResult() = default;
    PictureResult(DecodedPicture decoded) : picture(std::move(decoded)) {}
    PictureResult(Refusal refused) : refusal(std::move(refused)) {}

    std::optional<DecodedPicture> picture;
    Refusal refusal;  // Ok when the picture is there
};

PictureResult DecodePicture(const PictureSource& source, const PictureLimits& limits = {});

// The decoded picture becomes the converter's loaded picture, its pixels taken as they are; or
// the result's refusal comes back, and the converter's picture stays as it was. `fit`, when
// given, gets FitDescription of the picture (empty when it was not shrunk).
Refusal LoadDecodedPicture(CConverter& converter, PictureResult decoded,
                           std::string* fit = nullptr);

// "4000×3000 → 800×600" when the picture was shrunk to fit, else empty (UTF-8).
std::string FitDescription(const DecodedPicture& picture);

}  // namespace glyphoria

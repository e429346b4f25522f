// Decoding a picture file of any common kind into pixels the converter can load.
//
// The engine's own BMP reader is tried first, so every file it accepts loads exactly as it always
// has, and a file of its own kind that it refuses stays refused as damaged. JPEG photographs go
// to libjpeg-turbo (jpeg_decoder.h), PNG pictures to libpng (png_decoder.h); anything else goes
// to Qt's image readers (qt_decoder.h), which are loaded only then. Only a file whose headers
// declare a whole picture within the limits is decoded (declared_picture.h, picture_limits.h).
// Pictures larger than 800 x 600 come back shrunk to fit, keeping their aspect.
//
// Threads: DecodePictureFile and DecodePictureBytes touch no converter, so decodes may run on
// other threads while converters convert, and on several threads at once (they take turns only
// at Qt). LoadPictureFile changes only the converter it is given.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "picture/decoded_picture.h"
#include "picture/picture_limits.h"

namespace glyphoria {

class CConverter;

struct PictureResult {
    std::optional<DecodedPicture> picture;
    PictureRefusal refusal = PictureRefusal::None;
};

// Reads the file at `path`. Anything but a regular file (a folder, a FIFO, a device) is refused
// without reading from it and without blocking. Every decoder works within `limits`; a file
// whose data ends early is refused as Damaged, never completed; memory the system cannot give
// is a NoMemory refusal of this picture only.
PictureResult DecodePictureFile(const std::string& path, const PictureLimits& limits = {});

// Decodes a picture held in memory (standard input, say), as DecodePictureFile does.
PictureResult DecodePictureBytes(const std::vector<std::uint8_t>& bytes,
                                 const PictureLimits& limits = {});

// A short English reason for a refusal ("not a picture"), for the command line's messages;
// TooLarge names the default limits.
const char* RefusalReason(PictureRefusal refusal);
// The same, TooLarge naming the given limits, and Unsupported naming a decoder library that
// could not be found (see QtDecoderMissing).
std::string RefusalReason(PictureRefusal refusal, const PictureLimits& limits);

// Loads the decoded pixels into the converter (its loaded picture and the source size).
bool LoadDecodedPicture(CConverter& converter, const DecodedPicture& picture);

// Decodes and loads in one go, on the converter's thread: DecodePictureFile followed by
// LoadDecodedPicture, except that a BMP file the engine's reader takes is read straight into
// the converter, as fast as a plain BMP load. `fit` gets FitDescription of a shrunk picture (else
// empty). Every picture is held to `limits`, the engine reader's too. A refusal leaves the
// converter's picture as it was. `beforeDecoding`, when given, runs once the engine's reader
// has left the file to the decoders (a program may prepare its heap for a large picture).
PictureRefusal LoadPictureFile(CConverter& converter, const std::string& path, std::string& fit,
                               const PictureLimits& limits = {},
                               const std::function<void()>& beforeDecoding = {});

// "4000×3000 → 800×600" when the picture was shrunk to fit, else empty (UTF-8).
std::string FitDescription(const DecodedPicture& picture);

}  // namespace glyphoria

// Decoding a picture file of any common kind into pixels the converter can load.
//
// The engine's own BMP reader is tried first, so every file it accepts loads exactly as it always
// has; JPEG photographs go to libjpeg-turbo (jpeg_decoder.h); anything else goes to Qt's image
// readers (qt_decoder.h), which are loaded only then.
// Pictures larger than 800 x 600 come back shrunk to fit, keeping their aspect.
//
// Threads: DecodePictureFile and DecodePictureBytes touch no converter, so decodes may run on
// other threads while a converter converts, and on several threads at once (they take turns at
// the BMP reader and at Qt). LoadPictureFile and
// CConverter::LoadPicture must not run beside any decode: the BMP reader works in process-wide
// buffers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "picture/decoded_picture.h"

class CConverter;

struct PictureResult {
    std::optional<DecodedPicture> picture;
    PictureRefusal refusal = PictureRefusal::None;
};

// Reads the file at `path`. Anything but a regular file (a folder, a FIFO, a device) is refused
// without reading from it and without blocking.
PictureResult DecodePictureFile(const std::string& path);

// Decodes a picture held in memory (standard input, say).
PictureResult DecodePictureBytes(const std::vector<std::uint8_t>& bytes);

// A short English reason for a refusal ("not a picture"), for the command line's messages.
const char* RefusalReason(PictureRefusal refusal);

// Loads the decoded pixels into the converter (its loaded picture and the source size).
bool LoadDecodedPicture(CConverter& converter, const DecodedPicture& picture);

// Decodes and loads in one go, on the converter's thread: DecodePictureFile followed by
// LoadDecodedPicture, except that a BMP file the engine's reader takes is read straight into
// the converter, as fast as a plain BMP load. `fit` gets FitDescription of a shrunk picture (else
// empty). A refusal leaves the converter's picture as it was.
PictureRefusal LoadPictureFile(CConverter& converter, const std::string& path, std::string& fit);

// "4000×3000 → 800×600" when the picture was shrunk to fit, else empty (UTF-8).
std::string FitDescription(const DecodedPicture& picture);

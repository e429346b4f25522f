// Pictures named on the command line, decoded by the picture loader and loaded into the
// converter; "-" reads the picture from standard input, and a named pipe (also the /dev/fd/N of
// a shell's process substitution) is read the same way, as a stream within the same limit.
//
// Decoding is split from loading so that the pictures of a batch can be decoded on other threads
// than the one that reports them.
#pragma once

#include <cstddef>
#include <string>

#include "cli/progress.h"
#include "engine/converter.h"
#include "library/conversion_settings.h"
#include "picture/picture_loader.h"

namespace glyphoria {

// Largest picture read from standard input or a pipe.
constexpr std::size_t kMaxPictureInputBytes = std::size_t{256} << 20;

// A decoded picture, or why not: the loader's refusal, or a reason of the command line's own
// (standard input too large or unreadable) when `reason` is not empty.
struct PictureInput {
    PictureResult result;
    std::string reason;
};

// Decodes the picture at `path` (kStandardStream: standard input) within `limits`; a refusal
// carries its reason. Touches no converter state.
PictureInput DecodePictureInput(const std::string& path, const PictureLimits& limits);

// Says on standard error that the picture at `path` was refused: the program's message, then a
// line naming the picture and the reason.
void ReportPictureRefusal(const std::string& path, const PictureInput& input);

// Loads a decoded picture into the converter. A refusal prints the program's message and a line
// naming the picture and the reason, and answers false. A shrunk picture says so on `progress`
// ("4000×3000 → 800×600"), until the progress line is erased.
bool LoadPictureResult(CConverter& converter, const std::string& path, const PictureInput& input,
                       ProgressLine& progress);

// Loads the picture at `path` on this thread: a BMP file the engine reads goes straight into the
// converter without an intermediate copy; anything else is decoded and loaded as above.
bool LoadPictureInput(CConverter& converter, const std::string& path, ProgressLine& progress,
                      const ConversionSettings& settings);

}  // namespace glyphoria

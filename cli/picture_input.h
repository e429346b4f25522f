// Pictures named on the command line, decoded through the picture door and loaded into the
// converter; "-" reads the picture from standard input, and a named pipe (also the /dev/fd/N of
// a shell's process substitution) is read the same way, as a stream within the same limit.
//
// Decoding is split from loading so that the pictures of a batch can be decoded on other threads
// than the one that reports them.
#pragma once

#include <string>

#include "cli/cli_options.h"
#include "cli/progress.h"
#include "engine/converter.h"
#include "picture/picture_loader.h"

namespace glyphoria {

// A decoded picture, or why not.
struct PictureInput {
    PictureResult result;
};

// Decodes the picture at `path` (kStandardStream: standard input) within `limits`; a refusal
// carries its reason. Touches no converter state.
PictureInput DecodePictureInput(const std::string& path, const PictureLimits& limits);

// Says on standard error that the picture at `path` was refused, and why.
void ReportPictureRefusal(const std::string& path, const PictureInput& input);

// Loads the picture at `path` into the converter on this thread. A refusal is reported as above
// and answers false. A shrunk picture says so on `progress` ("4000×3000 → 800×600"), until the
// progress line is erased; an animated GIF, of which the first frame is converted unless
// --frame picks another, says so on standard error unless -q.
bool LoadPictureInput(CConverter& converter, const std::string& path, ProgressLine& progress,
                      const CliOptions& options);

}  // namespace glyphoria

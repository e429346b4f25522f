// One loaded picture through the engine and out to its files, the terminal or a pipe. The text
// file in the default encoding is written by the engine itself; every other form of the text is
// made from the same bytes.
#pragma once

#include <string>

#include "cli/cli_options.h"
#include "cli/progress.h"
#include "engine/converter.h"
#include "library/art_size.h"

namespace glyphoria {

struct PictureTargets {
    std::string ansPath;  // empty: no text file; kStandardStream: standard output
    std::string bmpPath;  // empty: no picture file
    bool print = false;
};

// Converts the loaded picture with the options and writes the targets. Says on standard error what
// failed (first the program's own message) and answers false then. The band progress ends
// before anything is written or printed.
bool ConvertLoadedPicture(CConverter& converter, const CliOptions& options,
                          const PictureTargets& targets, ProgressLine& progress);

// The part of ConvertLoadedPicture after the conversion, for a picture converted elsewhere
// (`converted`: what ConvertLoaded answered): says whether the art was cut or the conversion
// failed, then writes the targets, with the same messages and answer.
bool WriteConvertedPicture(CConverter& converter, bool converted, const CliOptions& options,
                           const PictureTargets& targets);

}  // namespace glyphoria

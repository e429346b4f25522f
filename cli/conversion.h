// One converted picture out to its files, the terminal or a pipe, with what the user should know
// of it said on standard error first.
#pragma once

#include <string>

#include "cli_options.h"
#include "glyphoria/glyphoria.hpp"

namespace glyphoria {

struct PictureTargets {
    std::string ansPath;   // empty: no text file; kStandardStream: standard output
    std::string bmpPath;   // empty: no picture file
    std::string pngPath;   // empty: no PNG picture
    std::string htmlPath;  // empty: no HTML page
    bool print = false;
};

// Writes the targets that are files, and keeps for the caller what the user should know on
// standard error (that only one frame of an animated `picture` was converted, that the art was
// cut at the scale limit, what failed) and the text due on standard output. Safe to call for
// several pictures at once.
BatchOutcome WriteConvertedPicture(Converter& converter, const CliOptions& options,
                                   const std::string& picture, const PictureTargets& targets);

// Says an outcome's messages on standard error, then writes its text on standard output; false
// when the picture or the writing failed.
bool ShowOutcome(const BatchOutcome& outcome);

}  // namespace glyphoria

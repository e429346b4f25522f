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

// Says (unless quiet) that only one frame of an animated `picture` was converted and whether the
// art was cut at the scale limit, then writes the targets. Says on standard error what failed and
// answers false then.
bool WriteConvertedPicture(Converter& converter, const CliOptions& options,
                           const std::string& picture, const PictureTargets& targets);

}  // namespace glyphoria

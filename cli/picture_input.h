// Pictures named on the command line: "-" reads the picture from standard input; anything else
// is a file for the library, which reads a named pipe (also the /dev/fd/N of a shell's process
// substitution) as a stream too.
#pragma once

#include <string>

#include "cli_options.h"
#include "glyphoria/glyphoria.hpp"

namespace glyphoria {

// Converts the picture named `path`. A refusal says on standard error which picture and why, and
// answers false.
bool ConvertPictureInput(Converter& converter, const std::string& path);

// Reads the board art of --art (a file, or standard input for "-") into the converter. Says on
// standard error (unless quiet) when its encoding was guessed or sequences were left out; a
// refusal says which art and why, and answers false.
bool ReadArtInput(Converter& converter, const CliOptions& options);

// Chooses anew the lines of the converter's art that exceed the board's budget, saying which
// (unless quiet); false, with the reason said, when even that cannot fit.
bool RefitArtLines(Converter& converter, const CliOptions& options);

// Says on standard error that the picture was refused, with the converter's reason.
void ReportPictureRefusal(const Converter& converter);

}  // namespace glyphoria

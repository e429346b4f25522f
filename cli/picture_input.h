// Pictures named on the command line: "-" reads the picture from standard input; anything else
// is a file for the library, which reads a named pipe (also the /dev/fd/N of a shell's process
// substitution) as a stream too.
#pragma once

#include <string>

#include "glyphoria/glyphoria.hpp"

namespace glyphoria {

// Converts the picture named `path`. A refusal says on standard error which picture and why, and
// answers false.
bool ConvertPictureInput(Converter& converter, const std::string& path);

// Says on standard error that the picture was refused, with the converter's reason.
void ReportPictureRefusal(const Converter& converter);

}  // namespace glyphoria

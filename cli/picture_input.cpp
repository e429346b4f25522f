#include "picture_input.h"

#include <unistd.h>

#include <cstdio>

#include "cli_options.h"

namespace glyphoria {

bool ConvertPictureInput(Converter& converter, const std::string& path) {
    const bool converted = path == kStandardStream
                               ? converter.ConvertStream(STDIN_FILENO, kStandardStream)
                               : converter.ConvertFile(path);
    if (!converted) ReportPictureRefusal(converter);
    return converted;
}

void ReportPictureRefusal(const Converter& converter) {
    std::fprintf(stderr, "glyphoria-cli: %s\n", VisibleText(converter.Error()).c_str());
}

}  // namespace glyphoria

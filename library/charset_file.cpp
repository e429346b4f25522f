#include "library/charset_file.h"

#include "io/bounded_read.h"
#include "library/visible_text.h"

namespace glyphoria {

bool ReadCharsetFile(const std::string& path, std::size_t maxBytes, std::string& bytes,
                     std::string& error) {
    const std::string name = "character set file " + VisibleText(path);
    BoundedFile file;
    Refusal read = file.Open(path);
    if (read.Ok()) read = file.ReadAll(maxBytes, bytes);
    switch (read.Code()) {
        case RefusalCode::None:
            return true;
        case RefusalCode::NotRegularFile:
            error = name + " is not a regular file";
            break;
        case RefusalCode::TooLarge:
            error = name + " is larger than " + std::to_string(maxBytes) + " bytes";
            break;
        default:
            error = "cannot read " + name + ": " + read.Reason();
            break;
    }
    return false;
}

}  // namespace glyphoria

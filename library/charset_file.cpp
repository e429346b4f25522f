#include "library/charset_file.h"

#include "glyphoria/glyphoria.hpp"  // VisibleText
#include "io/bounded_read.h"

namespace glyphoria {

Refusal ReadCharsetFile(const std::string& path, std::size_t maxBytes, std::string& bytes) {
    const std::string name = "character set file " + VisibleText(path);
    BoundedFile file;
    Refusal read = file.Open(path);
    if (read.Ok()) read = file.ReadAll(maxBytes, bytes);
    switch (read.Code()) {
        case RefusalCode::None:
            return read;
        case RefusalCode::NotRegularFile:
            return {read.Code(), name + " is not a regular file"};
        case RefusalCode::TooLarge:
            return {read.Code(), name + " is larger than " + std::to_string(maxBytes) + " bytes"};
        default:
            return {read.Code(), "cannot read " + name + ": " + read.Reason(), {}, read.Error()};
    }
}

}  // namespace glyphoria

// Reading a character set from a file given on the command line: only a regular file of at most
// kMaxCharsetFileBytes, opened so that a FIFO or device cannot block or flood the reader.
#pragma once

#include <cstddef>
#include <string>

namespace glyphoria {

// The file's bytes; false with `error` set to a one-line reason.
bool ReadCharsetFile(const std::string& path, std::size_t maxBytes, std::string& bytes,
                     std::string& error);

}  // namespace glyphoria

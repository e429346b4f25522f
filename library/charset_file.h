// Reading a character set from the file the charset-file option names: only a regular file of at
// most `maxBytes`, opened so that a FIFO or device cannot block or flood the reader.
#pragma once

#include <cstddef>
#include <string>

#include "io/refusal.h"

namespace glyphoria {

// The file's bytes into `bytes`, or the refusal, whose reason is one line naming the file.
Refusal ReadCharsetFile(const std::string& path, std::size_t maxBytes, std::string& bytes);

}  // namespace glyphoria

// Reading a whole stream (a pipe, a terminal, a file) into memory, never more than a limit. The
// bytes are read in blocks of a fixed size and joined once at the end, so that memory follows
// what was read instead of a buffer doubled ahead of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace glyphoria {

enum class BoundedReadStatus { Complete, TooLarge, Failed };

struct BoundedRead {
    BoundedReadStatus status = BoundedReadStatus::Failed;
    int error = 0;                    // the system's error number when Failed
    std::vector<std::uint8_t> bytes;  // everything, when Complete
};

// Reads `fd` to its end. A stream longer than `limit` bytes is refused as soon as its byte
// limit + 1 arrives; nothing more is read from it then.
BoundedRead ReadAllWithin(int fd, std::size_t limit);

}  // namespace glyphoria

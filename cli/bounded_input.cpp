#include "cli/bounded_input.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace glyphoria {

namespace {

// As large as the allocator's largest threshold for mapping blocks of their own, so that a block
// returns its memory to the system as soon as it is joined; pages no read reaches cost nothing.
constexpr std::size_t kBlockBytes = std::size_t{32} << 20;

struct Block {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0;
};

// Fills `block` up to `capacity` bytes or the end of the stream; false on a read error.
bool FillBlock(int fd, Block& block, std::size_t capacity) {
    while (block.size < capacity) {
        const ssize_t got = ::read(fd, block.bytes.get() + block.size, capacity - block.size);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        block.size += static_cast<std::size_t>(got);
    }
    return true;
}

std::vector<std::uint8_t> Join(std::vector<Block>& blocks, std::size_t total) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(total);
    for (Block& block : blocks) {
        bytes.insert(bytes.end(), block.bytes.get(), block.bytes.get() + block.size);
        block.bytes.reset();
    }
    return bytes;
}

}  // namespace

BoundedRead ReadAllWithin(int fd, std::size_t limit) {
    BoundedRead result;
    std::vector<Block> blocks;
    std::size_t total = 0;
    // One byte beyond the limit is enough to know the stream is too large.
    const std::size_t wanted = limit + 1;
    for (;;) {
        const std::size_t capacity = std::min(kBlockBytes, wanted - total);
        Block& block = blocks.emplace_back();
        block.bytes = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
        const bool read = FillBlock(fd, block, capacity);
        total += block.size;
        if (!read) {
            result.error = errno;
            return result;
        }
        if (total > limit) {
            result.status = BoundedReadStatus::TooLarge;
            return result;
        }
        if (block.size < capacity) break;  // the end of the stream
    }
    result.status = BoundedReadStatus::Complete;
    result.bytes = Join(blocks, total);
    return result;
}

}  // namespace glyphoria

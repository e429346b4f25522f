#include "io/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace glyphoria {

namespace {

// As large as the allocator's largest threshold for mapping blocks of their own, so that a block
// returns its memory to the system as soon as it is joined; pages no read reaches cost nothing.
constexpr std::size_t kBlockBytes = std::size_t{32} << 20;

Refusal TooLarge(std::size_t limit, const std::string& name) {
    return {RefusalCode::TooLarge, "too large: more than " + std::to_string(limit) + " bytes",
            name};
}

// The refusal of a file that could not be opened for reading, with the words the programs have
// always used for the common cases.
Refusal OpenRefusal(const std::string& path, int error) {
    switch (error) {
        case ENOENT:
            return {RefusalCode::NotFound, "no such file", path, error};
        case EACCES:
        case EPERM:
            return {RefusalCode::Permission, "permission denied", path, error};
        case EISDIR:
        case EINVAL:  // OpenRegularFile's answer for anything else that is not a regular file
        case ENXIO:
        case ENODEV:
        case EWOULDBLOCK:
            return {RefusalCode::NotRegularFile, "not a regular file", path, error};
        default:
            return Refusal::FromErrno(path, error);
    }
}

struct Block {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0;
};

// Fills `block` up to `capacity` bytes or the end of the stream; the errno of a failed read, or 0.
int FillBlock(int fd, Block& block, std::size_t capacity) {
    while (block.size < capacity) {
        const ssize_t got = ::read(fd, block.bytes.get() + block.size, capacity - block.size);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return errno;
        if (got == 0) return 0;
        block.size += static_cast<std::size_t>(got);
    }
    return 0;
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

Refusal BoundedFile::Open(const std::string& path) {
    m_path = path;
    m_file = OpenRegularFile(path);
    if (!m_file) return OpenRefusal(path, errno);
    struct stat status {};
    if (::fstat(fileno(m_file.get()), &status) != 0) {
        const int error = errno;
        m_file.reset();
        return Refusal::FromErrno(path, error);
    }
    m_size = status.st_size;
    return {};
}

Refusal BoundedFile::CheckSize(std::size_t limit) const {
    if (m_size > 0 && static_cast<std::uint64_t>(m_size) > limit) return TooLarge(limit, m_path);
    return {};
}

Refusal BoundedFile::ReadAt(std::int64_t offset, std::uint8_t* target, std::size_t size) const {
    const int descriptor = fileno(m_file.get());
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(descriptor, target + done, size - done,
                                    static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Refusal::FromErrno(m_path, errno);
        if (got == 0) {
            return {RefusalCode::Damaged, "the file ends early: it was cut while it was read",
                    m_path};
        }
        done += static_cast<std::size_t>(got);
    }
    return {};
}

Refusal ReadStreamWithin(int fd, std::size_t limit, const std::string& name,
                         std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    std::vector<Block> blocks;
    std::size_t total = 0;
    // One byte beyond the limit is enough to know the stream is too large.
    const std::size_t wanted = limit + 1;
    for (;;) {
        const std::size_t capacity = std::min(kBlockBytes, wanted - total);
        Block& block = blocks.emplace_back();
        block.bytes = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
        const int error = FillBlock(fd, block, capacity);
        total += block.size;
        if (error != 0) return Refusal::FromErrno(name, error);
        if (total > limit) return TooLarge(limit, name);
        if (block.size < capacity) break;  // the end of the stream
    }
    bytes = Join(blocks, total);
    return {};
}

bool IsNamedPipe(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
}

Refusal ReadNamedPipeWithin(const std::string& path, std::size_t limit,
                            std::vector<std::uint8_t>& bytes) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return Refusal::FromErrno(path, errno);
    Refusal read = ReadStreamWithin(descriptor, limit, path, bytes);
    ::close(descriptor);
    return read;
}

}  // namespace glyphoria

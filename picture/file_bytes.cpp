#include "picture/file_bytes.h"

#include <unistd.h>

#include <array>
#include <cerrno>

#include "picture/picture_limits.h"
#include "picture/picture_signature.h"

namespace glyphoria {

namespace {

// Enough of a file's start to recognise every picture kind by.
constexpr std::size_t kSignatureBytes = 64;
// A file larger than this that starts like no picture kind is refused from its first bytes:
// only kinds without a signature (Targa, say) could be one, and never that large.
constexpr std::int64_t kMaxUnrecognisedBytes = std::int64_t{16} << 20;

// Reads up to `length` bytes at `offset`; fewer only when the file ends first (it may have
// been cut since it was measured) or cannot be read.
std::size_t ReadAt(int descriptor, std::uint8_t* target, std::size_t length, std::int64_t offset) {
    std::size_t done = 0;
    while (done < length) {
        const ssize_t got = pread(descriptor, target + done, length - done,
                                  static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

}  // namespace

PictureRefusal ReadWholeFile(int descriptor, std::int64_t size, FileBytes& bytes) {
    if (size <= 0) return PictureRefusal::NotAPicture;
    std::array<std::uint8_t, kSignatureBytes> start{};
    const std::size_t head = ReadAt(descriptor, start.data(), start.size(), 0);
    if (size > kMaxUnrecognisedBytes && !LooksLikePicture(start.data(), head)) {
        return PictureRefusal::NotAPicture;
    }
    if (size > kMaxPictureFileBytes) return PictureRefusal::TooLarge;
    bytes.resize(static_cast<std::size_t>(size));
    const std::size_t got = ReadAt(descriptor, bytes.data(), bytes.size(), 0);
    return got == bytes.size() ? PictureRefusal::None : PictureRefusal::Damaged;
}

}  // namespace glyphoria

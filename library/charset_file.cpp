#include "library/charset_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "io/regular_file.h"
#include "library/visible_text.h"

namespace glyphoria {

namespace {

// Reads at most `limit` bytes; false with errno set on a read error.
bool ReadUpTo(int fd, std::size_t limit, std::string& bytes) {
    bytes.clear();
    char buffer[65536];
    while (bytes.size() < limit) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

}  // namespace

bool ReadCharsetFile(const std::string& path, std::size_t maxBytes, std::string& bytes,
                     std::string& error) {
    const std::string name = "character set file " + VisibleText(path);
    const FileHandle file = OpenRegularFile(path);
    if (!file && (errno == EISDIR || errno == EINVAL)) {
        error = name + " is not a regular file";
        return false;
    }
    struct stat info {};
    if (!file || ::fstat(fileno(file.get()), &info) != 0) {
        error = "cannot read " + name + ": " + std::strerror(errno);
        return false;
    }
    const std::string tooLarge = name + " is larger than " + std::to_string(maxBytes) + " bytes";
    if (static_cast<std::size_t>(info.st_size) > maxBytes) {
        error = tooLarge;
        return false;
    }
    if (!ReadUpTo(fileno(file.get()), maxBytes + 1, bytes)) {
        error = "cannot read " + name + ": " + std::strerror(errno);
        return false;
    }
    if (bytes.size() > maxBytes) {  // it grew while being read
        error = tooLarge;
        return false;
    }
    return true;
}

}  // namespace glyphoria

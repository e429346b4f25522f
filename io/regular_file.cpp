#include "io/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace glyphoria {

namespace {

// errno for a file that is not a regular one; 0 for a regular file.
int ErrorForType(const struct stat& status) {
    if (S_ISREG(status.st_mode)) return 0;
    return S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
}

FileHandle Refuse(int fd, int error) {
    if (fd >= 0) close(fd);
    errno = error;
    return nullptr;
}

}  // namespace

FileHandle OpenRegularFile(const std::string& path) {
    // Looking first keeps devices from ever being opened (an open alone can act on some);
    // checking again on the open file covers a name that changed in between.
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return nullptr;
    if (const int error = ErrorForType(status); error != 0) return Refuse(-1, error);
    // O_NONBLOCK: should the name have become a FIFO since, the open returns at once.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    if (fstat(fd, &status) != 0) return Refuse(fd, errno);
    if (const int error = ErrorForType(status); error != 0) return Refuse(fd, error);
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return Refuse(fd, errno);
    std::FILE* file = fdopen(fd, "rb");
    return file != nullptr ? FileHandle(file) : Refuse(fd, errno);
}

}  // namespace glyphoria

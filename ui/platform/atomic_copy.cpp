#include "ui/platform/atomic_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>

#include "ui/platform/file_ops.h"

namespace {

constexpr int kMaxLinkDepth = 40;  // as the kernel's own limit on nested links

// The file a chain of symbolic links ends in (the path itself when it is no link); empty when
// the chain is too long or a link cannot be read.
std::string FollowLinks(std::string path) {
    for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        char target[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
        if (length < 0) return {};
        const std::string_view link(target, static_cast<std::size_t>(length));
        const auto slash = path.rfind('/');
        const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
        path = link.starts_with('/') ? std::string(link) : folder + std::string(link);
    }
    return {};
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// A device or FIFO is written as it stands; renaming over it would replace the node itself.
bool WriteInPlace(const std::string& target, const std::string& bytes) {
    // Without blocking at the open: a FIFO nobody reads refuses instead of hanging.
    const int fd = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const bool ok = WriteAll(fd, bytes);
    return close(fd) == 0 && ok;
}

mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool ReplaceThroughTemporary(const std::string& target, const std::string& bytes,
                             const struct stat* previous) {
    const auto slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    // A short name, so that a destination name near the length limit still has room.
    std::string temporary = folder + ".gly.XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes) && fsync(fd) == 0;
    if (ok && previous) {
        // The owner is kept where the system permits it; the mode always.
        [[maybe_unused]] const int owned = fchown(fd, previous->st_uid, previous->st_gid);
        ok = fchmod(fd, previous->st_mode & 07777) == 0;
    } else if (ok) {
        ok = fchmod(fd, NewFileMode()) == 0;
    }
    ok = close(fd) == 0 && ok;
    if (ok) ok = rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) unlink(temporary.c_str());
    return ok;
}

}  // namespace

bool CopyFileAtomically(const std::string& from, const std::string& to) {
    std::string bytes;
    if (ReadWholeFile(from, bytes) != ReadResult::Read) return false;
    const std::string target = FollowLinks(to);
    if (target.empty()) return false;
    struct stat info {};
    if (stat(target.c_str(), &info) != 0) {
        if (errno != ENOENT) return false;
        return ReplaceThroughTemporary(target, bytes, nullptr);
    }
    if (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode)) return WriteInPlace(target, bytes);
    if (!S_ISREG(info.st_mode)) return false;  // a folder, a socket, a block device
    return ReplaceThroughTemporary(target, bytes, &info);
}

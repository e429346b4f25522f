/*
 * Clears a folder of temporary files whose writing process is gone. Each entry must pass every
 * test in IsStale, from its name to its process, before it is unlinked; failures are silent and
 * leave the files in place.
 */
#include "io/stale_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <memory>
#include <mutex>
#include <set>

#include "io/temporary_names.h"

namespace glyphoria {

namespace {

// Signal 0 only probes. EPERM means the process exists, so ESRCH alone counts as ended; a pid
// reused by another process keeps the file.
bool ProcessHasEnded(pid_t pid) {
    return pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH;
}

bool UnchangedSinceLongAgo(const struct stat& status) {
    // A modification time in the future gives a negative age, which counts as recent.
    const auto changed = std::chrono::system_clock::from_time_t(status.st_mtim.tv_sec);
    return std::chrono::system_clock::now() - changed >= kStaleTemporaryAge;
}

bool IsStale(int folderFd, const char* name) {
    const auto writer = TemporaryFileWriter(name);
    if (!writer) return false;
    struct stat status {};
    // Without following links, a symbolic link is judged itself and fails the S_ISREG test.
    if (fstatat(folderFd, name, &status, AT_SYMLINK_NOFOLLOW) != 0) return false;
    return S_ISREG(status.st_mode) && status.st_uid == geteuid() && UnchangedSinceLongAgo(status) &&
           ProcessHasEnded(*writer);
}

// True the first time a folder is named in this process.
bool FirstVisit(const std::string& folder) {
    static std::mutex mutex;
    static std::set<std::string> visited;
    const std::lock_guard<std::mutex> lock(mutex);
    return visited.insert(folder).second;
}

}  // namespace

void RemoveStaleTemporaryFiles(const std::string& folder) {
    const std::string path = folder.empty() ? std::string(".") : folder;
    // The visit is recorded before the open, so a folder that fails to open is not tried again.
    if (!FirstVisit(path)) return;
    const int folderFd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return;
    // fdopendir owns the descriptor from here on.
    const std::unique_ptr<DIR, int (*)(DIR*)> entries(fdopendir(folderFd), closedir);
    if (!entries) {
        close(folderFd);
        return;
    }
    while (const dirent* entry = readdir(entries.get())) {
        if (IsStale(folderFd, entry->d_name)) unlinkat(folderFd, entry->d_name, 0);
    }
}

}  // namespace glyphoria

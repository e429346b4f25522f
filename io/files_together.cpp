#include "io/files_together.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <tuple>

#include "io/stale_temporaries.h"

namespace glyphoria {

namespace {

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// An exclusive flock on one folder, held while the object lives. A folder that cannot be opened
// or locked (a file system without flock) is not locked: the files are still replaced whole, only
// no longer kept apart from another writer's.
class FolderLock {
  public:
    explicit FolderLock(int fd) : m_fd(fd) {
        while (flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~FolderLock() { close(m_fd); }  // closing the last descriptor releases the lock
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
    int m_fd;
};

struct OpenFolder {
    dev_t device;
    ino_t inode;
    int fd;
};

// Locks every folder that a replaced file goes into, each once, in the order of their identities,
// so that two writers locking the same folders never wait for each other in a circle.
std::vector<std::unique_ptr<FolderLock>> LockFolders(
    const std::vector<std::unique_ptr<AtomicFileWriter>>& writers) {
    std::vector<OpenFolder> folders;
    for (const auto& writer : writers) {
        if (writer->WritesInPlace()) continue;
        const int fd =
            open(FolderOf(writer->FinalPath()).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat status {};
        if (fd < 0) continue;
        if (fstat(fd, &status) != 0) {
            close(fd);
            continue;
        }
        folders.push_back({status.st_dev, status.st_ino, fd});
    }
    const auto identity = [](const OpenFolder& f) { return std::tie(f.device, f.inode); };
    std::sort(folders.begin(), folders.end(),
              [&](const OpenFolder& a, const OpenFolder& b) { return identity(a) < identity(b); });
    std::vector<std::unique_ptr<FolderLock>> locks;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (i > 0 && identity(folders[i]) == identity(folders[i - 1])) {
            close(folders[i].fd);  // the same folder, locked already
            continue;
        }
        locks.push_back(std::make_unique<FolderLock>(folders[i].fd));
    }
    return locks;
}

// Writes one file's bytes and finishes it; the refusal when it is not complete.
Refusal WriteWhole(AtomicFileWriter& writer, const FileToWrite& file) {
    file.write(writer);
    return writer.Finish();
}

}  // namespace

Refusal WriteFilesTogether(const std::vector<FileToWrite>& files) {
    // Every target is checked (opened) before any byte is written.
    std::vector<std::unique_ptr<AtomicFileWriter>> writers;
    for (const FileToWrite& file : files) {
        writers.push_back(std::make_unique<AtomicFileWriter>(file.path));
        if (Refusal opened = writers.back()->Open(); !opened.Ok()) return opened;
        if (!writers.back()->WritesInPlace()) {
            RemoveStaleTemporaryFiles(FolderOf(writers.back()->FinalPath()));
        }
    }
    // The files that are replaced first, the ones written in place (which cannot be taken back)
    // only once those are complete.
    for (const bool inPlace : {false, true}) {
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (writers[i]->WritesInPlace() != inPlace) continue;
            if (Refusal written = WriteWhole(*writers[i], files[i]); !written.Ok()) return written;
        }
    }
    const auto locks = LockFolders(writers);
    std::vector<AtomicFileWriter*> order;
    for (const auto& writer : writers) order.push_back(writer.get());
    return AtomicFileWriter::ReplaceTogether(order);
}

}  // namespace glyphoria

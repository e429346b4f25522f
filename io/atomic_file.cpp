#include "io/atomic_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <utility>
#include <vector>

#include "io/io_pieces.h"
#include "io/regular_file.h"
#include "io/temporary_names.h"

namespace glyphoria {

namespace {

// ---- temporary names a signal handler can remove ----

// A slot is free, being filled by its writer, naming a pending temporary file, or still held by
// a writer whose temporary file a signal handler removed (only the writer frees its slot, so a
// slot is never freed under a writer that still holds it).
enum SlotState : int { kSlotFree, kSlotBusy, kSlotPending, kSlotRemoved };
constexpr int kPendingSlots = 64;  // two outputs per thread of a batch, with room

struct PendingSlot {
    std::atomic<int> state{kSlotFree};
    std::array<char, PATH_MAX> name{};
};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the slot states");

std::array<PendingSlot, kPendingSlots> g_pendingSlots;

// Held, shared, while a writer creates and lists or removes and unlists its temporary file, and
// through its window of renames; RemovePendingTemporaryFilesBeforeExit holds it alone, so that it
// never misses a file that exists but is not listed yet, and never splits a window. Writers do
// not hold each other up: the renames of a batch's threads go on side by side.
std::shared_mutex g_pendingFilesMutex;

// Lists a temporary file; -1 when every slot is taken (the file is then not removed on a
// signal, which is all that is lost).
int ListPending(const std::string& name) {
    if (name.size() >= PATH_MAX) return -1;
    for (int i = 0; i < kPendingSlots; ++i) {
        PendingSlot& slot = g_pendingSlots[i];
        int expected = kSlotFree;
        if (!slot.state.compare_exchange_strong(expected, kSlotBusy)) continue;
        std::memcpy(slot.name.data(), name.c_str(), name.size() + 1);
        slot.state.store(kSlotPending, std::memory_order_release);
        return i;
    }
    return -1;
}

void Unlist(int slot) {
    if (slot >= 0) g_pendingSlots[slot].state.store(kSlotFree, std::memory_order_release);
}

// ---- where a target's bytes go ----

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string Join(const std::string& directory, const std::string& name) {
    if (directory.empty()) return name;
    return directory.back() == '/' ? directory + name : directory + "/" + name;
}

// The path at the end of a chain of symbolic links (the path itself when it is no link, or does
// not exist); nullopt with errno ELOOP for a chain that does not end.
std::optional<std::string> FollowLinks(std::string path) {
    constexpr int kMaxLinks = 40;  // as the system's own path lookup
    std::array<char, PATH_MAX> target{};
    for (int hops = 0; hops < kMaxLinks; ++hops) {
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) >= target.size()) return path;
        const std::string link(target.data(), static_cast<std::size_t>(length));
        path = !link.empty() && link.front() == '/' ? link : Join(DirectoryOf(path), link);
    }
    errno = ELOOP;
    return std::nullopt;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

void RemovePendingTemporaryFilesBeforeExit() noexcept {
    g_pendingFilesMutex.lock();  // never released: the process ends next
    RemovePendingTemporaryFiles();
}

void RemovePendingTemporaryFiles() noexcept {
    for (PendingSlot& slot : g_pendingSlots) {
        int expected = kSlotPending;
        if (!slot.state.compare_exchange_strong(expected, kSlotBusy, std::memory_order_acquire)) {
            continue;
        }
        unlink(slot.name.data());
        slot.state.store(kSlotRemoved, std::memory_order_release);
    }
}

AtomicFileWriter::AtomicFileWriter(std::string targetPath) : m_targetPath(std::move(targetPath)) {}

AtomicFileWriter::~AtomicFileWriter() {
    DropPrevious();
    Discard();
}

Refusal AtomicFileWriter::Open() {
    m_failure = {};
    struct stat existing {};
    if (stat(m_targetPath.c_str(), &existing) != 0) {
        if (errno != ENOENT) return Fail(errno);
        // Nothing there yet, or a link to a file not yet made: create the file the chain names.
        const auto finalPath = FollowLinks(m_targetPath);
        if (!finalPath) return Fail(errno);
        return OpenTemporaryBeside(*finalPath);
    }
    if (S_ISDIR(existing.st_mode)) return Fail(EISDIR);
    if (!S_ISREG(existing.st_mode)) return OpenInPlace(m_targetPath, false);
    const auto finalPath = FollowLinks(m_targetPath);
    if (!finalPath) return Fail(errno);
    struct stat atEnd {};
    // A link whose target cannot be named (such as /proc/self/fd/N of a removed file) is
    // written in place: replacing by name would write somewhere else.
    if (lstat(finalPath->c_str(), &atEnd) != 0 || !SameFile(atEnd, existing)) {
        return OpenInPlace(m_targetPath, true);
    }
    if (Refusal opened = OpenTemporaryBeside(*finalPath); !opened.Ok()) return opened;
    // The new file takes the place of the old one: same owner where permitted (best effort, as
    // only a privileged process may give a file away), then the same mode.
    const int fd = m_fd;
    if (fchown(fd, existing.st_uid, existing.st_gid) != 0) {
        // Not permitted: the file stays the writer's own.
    }
    if (fchmod(fd, existing.st_mode & 07777) != 0) {
        Fail(errno);
        Discard();
        return m_failure;
    }
    return {};
}

Refusal AtomicFileWriter::OpenInPlace(const std::string& path, bool truncate) {
    // O_NONBLOCK: a FIFO without a reader fails at once (ENXIO) instead of waiting for one.
    const int flags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (truncate ? O_TRUNC : 0);
    const int fd = open(path.c_str(), flags);
    if (fd < 0) return Fail(errno);
    const int status = fcntl(fd, F_GETFL);
    if (status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        Fail(errno);
        close(fd);
        return m_failure;
    }
    m_fd = fd;
    m_finalPath = path;
    return {};
}

Refusal AtomicFileWriter::OpenTemporaryBeside(const std::string& finalPath) {
    // A short name, so that a target name as long as the system allows still works.
    const std::string directory = DirectoryOf(finalPath);
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::string name = Join(directory, TemporaryFileName());
        std::shared_lock<std::shared_mutex> creating(g_pendingFilesMutex);
        // Exclusive: never reuse a stranger's file. 0666 less the umask, as for any new file.
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return Fail(errno);
        }
        m_tempPath = name;
        m_pendingSlot = ListPending(name);
        creating.unlock();
        m_fd = fd;
        m_finalPath = finalPath;
        return {};
    }
    return Fail(EEXIST);
}

void AtomicFileWriter::Write(const void* data, std::size_t size) {
    const iovec piece{const_cast<void*>(data), size};
    Write(&piece, 1);
}

void AtomicFileWriter::Write(const iovec* pieces, std::size_t count) {
    // Straight to the file, no buffer in between: the callers hand over whole files or large
    // blocks.
    if (m_fd < 0 || !m_failure.Ok()) return;
    std::vector<iovec> rest(pieces, pieces + count);
    const int error =
        MoveAllPieces(rest, [this](const iovec* some, int n) { return writev(m_fd, some, n); });
    if (error != 0) Fail(error);
}

Refusal AtomicFileWriter::Commit() {
    if (Refusal finished = Finish(); !finished.Ok()) return finished;
    Refusal replaced;
    {
        const std::shared_lock<std::shared_mutex> renaming(g_pendingFilesMutex);
        replaced = Replace();
    }
    // Freeing the replaced file's blocks may wait for the file system (a synchronous discard):
    // outside every lock.
    DropPrevious();
    if (!replaced.Ok()) Discard();
    return replaced;
}

Refusal AtomicFileWriter::Finish() {
    if (m_fd < 0) {
        // Never opened, or opened and failed: the first failure, else that nothing was opened.
        if (!m_failure.Ok()) return m_failure;
        return {RefusalCode::SystemError, "not open for writing", m_targetPath, EBADF};
    }
    // close reports what a network file system could not store.
    if (close(m_fd) != 0) Fail(errno);
    m_fd = -1;
    if (!m_failure.Ok()) Discard();
    return m_failure;
}

Refusal AtomicFileWriter::Replace() {
    if (!m_failure.Ok()) return m_failure;
    if (m_tempPath.empty()) return {};  // written in place
    const std::string previous = Join(DirectoryOf(m_finalPath), TemporaryFileName());
    if (link(m_finalPath.c_str(), previous.c_str()) == 0) {
        m_previousPath = previous;
        // Listed like a temporary file: an ending signal before DropPrevious removes it too.
        m_previousSlot = ListPending(previous);
    } else {
        m_targetWasNew = errno == ENOENT;
    }
    if (std::rename(m_tempPath.c_str(), m_finalPath.c_str()) != 0) {
        return Fail(errno);  // the temporary file goes with the writer
    }
    m_tempPath.clear();
    Unlist(m_pendingSlot);
    m_pendingSlot = -1;
    return {};
}

void AtomicFileWriter::PutPreviousBack() {
    if (!m_previousPath.empty()) {
        // Called in the window, under the lock.
        if (std::rename(m_previousPath.c_str(), m_finalPath.c_str()) == 0) {
            m_previousPath.clear();
            Unlist(m_previousSlot);
            m_previousSlot = -1;
        }
    } else if (m_targetWasNew) {
        unlink(m_finalPath.c_str());
    }
}

void AtomicFileWriter::DropPrevious() {
    if (!m_previousPath.empty()) {
        // The last link of the replaced file: freeing its blocks may wait for the file system,
        // so not under the lock.
        unlink(m_previousPath.c_str());
        const std::shared_lock<std::shared_mutex> unlisting(g_pendingFilesMutex);
        Unlist(m_previousSlot);
        m_previousSlot = -1;
    }
    m_previousPath.clear();
    m_targetWasNew = false;
}

Refusal AtomicFileWriter::ReplaceTogether(const std::vector<AtomicFileWriter*>& writers) {
    sigset_t ending;
    sigemptyset(&ending);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGPIPE}) {
        sigaddset(&ending, signal);
    }
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &ending, &before);
    Refusal replaced;
    {
        const std::shared_lock<std::shared_mutex> renaming(g_pendingFilesMutex);
        for (std::size_t i = 0; i < writers.size() && replaced.Ok(); ++i) {
            replaced = writers[i]->Replace();
            for (std::size_t j = 0; !replaced.Ok() && j < i; ++j) writers[j]->PutPreviousBack();
        }
    }
    // A signal that came meanwhile is delivered here, with the targets replaced together (or
    // none).
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return replaced;
}

const Refusal& AtomicFileWriter::Fail(int error) {
    // The first failed step is the cause.
    if (m_failure.Ok()) m_failure = Refusal::FromErrno(m_targetPath, error);
    return m_failure;
}

void AtomicFileWriter::Discard() {
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
    const std::shared_lock<std::shared_mutex> removing(g_pendingFilesMutex);
    if (!m_tempPath.empty()) {
        unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
    Unlist(m_pendingSlot);
    m_pendingSlot = -1;
}

Refusal CopyFileAtomically(const std::string& from, const std::string& to) {
    const FileHandle source = OpenRegularFile(from);
    if (!source) return Refusal::FromErrno(from, errno);
    AtomicFileWriter target(to);
    if (Refusal opened = target.Open(); !opened.Ok()) return opened;
    std::array<char, 1 << 16> buffer;
    std::size_t count = 0;
    while ((count = std::fread(buffer.data(), 1, buffer.size(), source.get())) > 0) {
        target.Write(buffer.data(), count);
    }
    // The target's temporary file goes with the writer.
    if (std::ferror(source.get()) != 0) return Refusal::FromErrno(from, errno);
    return target.Commit();
}

}  // namespace glyphoria

// Writes a file so that a failure never destroys the previous one and the result keeps what the
// user had. Bytes go to a temporary file (".glyphoria-PID-XXXXXX", io/temporary_names) beside the
// target; every write and the close are checked, and only a complete file is renamed over the
// target. A writer that is not committed removes its temporary file. Several files that belong
// together are replaced together by io/files_together.
//
// What the target is decides how it is written:
// - a symbolic link is written through: the file at the end of the link chain (relative links
//   relative to their own folder) is replaced, the links stay;
// - a regular file is replaced by the new one, which takes the old file's mode and, where
//   permitted, its owner; a new file gets 0666 minus the umask;
// - anything else that exists (character device, FIFO) is written in place, never replaced; a FIFO
//   without a reader fails at once (ENXIO) instead of waiting; a directory is refused (EISDIR).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "io/refusal.h"

struct iovec;

namespace glyphoria {

class AtomicFileWriter {
  public:
    explicit AtomicFileWriter(std::string targetPath);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Creates the temporary file (or opens an in-place target); the refusal, naming the target as
    // given and the system's error, when that is impossible.
    Refusal Open();
    // Appends bytes; a failure is remembered and makes Commit fail. Each call goes to the file
    // at once (one system call for most sizes): hand over large pieces.
    void Write(const void* data, std::size_t size);
    // Appends the pieces in order, as one gathering write where the system allows.
    void Write(const iovec* pieces, std::size_t count);
    // Flushes, closes and renames over the target; the refusal of the first step that failed
    // along the way (a write, the close, the rename), naming the target as given.
    Refusal Commit();

    // Commit in two steps, for files replaced together: Finish flushes and closes, with the
    // refusal of the first failed step; the temporary file stays until ReplaceTogether renames
    // it or the writer is destroyed.
    Refusal Finish();
    // Renames every finished writer's temporary file over its target, in order, in one window in
    // which neither the ending signals (blocked in this thread) nor RemovePendingTemporaryFiles-
    // BeforeExit (on a thread that waits for them) can act, so that they cannot leave some
    // targets replaced and others not. Each previous file is kept under a hard link of a
    // temporary name while the window lasts: when a rename fails (the target became a folder, a
    // sticky folder's file of another user), the targets replaced before it get their previous
    // files back (or, new ones, are removed), as far as the file system allows hard links. The
    // refusal of the first rename that fails; the writers after it keep their temporary files
    // until destroyed.
    static Refusal ReplaceTogether(const std::vector<AtomicFileWriter*>& writers);

    // Whether the target is written in place (a device, a FIFO) rather than replaced.
    bool WritesInPlace() const { return m_tempPath.empty(); }
    // The file that is replaced or written: the target at the end of its links.
    const std::string& FinalPath() const { return m_finalPath; }

  private:
    Refusal OpenInPlace(const std::string& path, bool truncate);
    Refusal OpenTemporaryBeside(const std::string& finalPath);
    // The rename; the caller holds the pending files' lock. First keeps the previous file under
    // a hard link, for PutPreviousBack, and so that the rename does not free its blocks: that
    // may wait for the file system (a synchronous discard), and happens in DropPrevious, when
    // the writer is destroyed, outside every lock.
    Refusal Replace();
    void PutPreviousBack();          // after a replacement: the previous file, or none, as before
    void DropPrevious();             // the previous file's hard link, once the locks are let go
    const Refusal& Fail(int error);  // records the first failed step, and gives it back
    void Discard();

    std::string m_targetPath;     // as given: the name failures are reported with
    std::string m_finalPath;      // the file the temporary file is renamed over
    std::string m_tempPath;       // empty when writing in place
    std::string m_previousPath;   // a hard link to the replaced file, until DropPrevious
    int m_previousSlot = -1;      // its entry among the pending files
    bool m_targetWasNew = false;  // no file was there before ReplaceTogether replaced it
    int m_fd = -1;
    int m_pendingSlot = -1;  // where the temporary name is listed for RemovePendingTemporaryFiles
    Refusal m_failure;       // the first failed step
};

// Removes the temporary files of writers not yet committed. Async-signal-safe: meant for a
// handler of SIGINT or SIGTERM that then ends the process. The names live in fixed static storage;
// a relative name is removed relative to the current folder, as it was created. A handler can
// interrupt a writer between creating its file and listing it, and then misses that file.
void RemovePendingTemporaryFiles() noexcept;

// The same for an ordinary thread that ends the process next (one that waits for the signals
// while every other thread blocks them): it waits until no writer is between creating and
// listing, or renaming and unlisting, a temporary file, removes every listed one, and from then
// on keeps every writer from creating or renaming one. Misses nothing.
void RemovePendingTemporaryFilesBeforeExit() noexcept;

// Copies a regular file to `to` with the writer's policy above. Refused, naming the file that
// failed, when `from` is not a readable regular file or `to` cannot be written; the previous `to`
// then stays as it was.
Refusal CopyFileAtomically(const std::string& from, const std::string& to);

}  // namespace glyphoria

// Files that belong together, such as the text and the picture of one art, replaced together:
// either every target gets its new file or every target keeps what it had.
//
// Every file is first written whole to a temporary file beside its target (a device or a FIFO is
// written in place, after all the others are complete); only when all of them are complete are
// they renamed over their targets, one right after another, in a window that the ending signals
// cannot cut (AtomicFileWriter::ReplaceTogether) and under an advisory lock (flock) on each
// target's folder, so that two writers of the same names, in this process or another, never leave
// one's text beside the other's picture. The folders themselves are locked rather than lock files
// beside the targets: a lock file could never be removed safely (another writer may hold it open
// at that moment), so it would stay behind as litter; the lock is held for the renames only.
//
// Before writing into a folder the writer removes the temporary files that killed writers left
// there (io/stale_temporaries).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "io/atomic_file.h"
#include "io/refusal.h"

namespace glyphoria {

struct FileToWrite {
    std::string path;                              // the target, as the user named it
    std::function<void(AtomicFileWriter&)> write;  // hands the file's bytes to the writer
};

// Writes every file as above, in order. The refusal of the first file that cannot be written,
// naming it: every target then stays as it was, and no temporary file is left.
Refusal WriteFilesTogether(const std::vector<FileToWrite>& files);

}  // namespace glyphoria

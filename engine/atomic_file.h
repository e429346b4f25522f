// Writes a file so that a failure never destroys the previous one: the bytes go to a temporary
// file beside the target, every write and the close are checked, and only a complete file is
// renamed over the target. A writer that is not committed removes its temporary file.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::string targetPath);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Creates the temporary file; false when the target's directory is not writable.
    bool Open();
    // Appends bytes; a failure is remembered and makes Commit fail.
    void Write(const void* data, std::size_t size);
    // Flushes, closes and renames over the target; false on any failure along the way.
    bool Commit();

private:
    void Discard();

    std::string m_targetPath;
    std::string m_tempPath;
    std::FILE* m_file = nullptr;
    bool m_failed = false;
};

// Reading an input whole into memory, never beyond a limit. A file is read only when it is a
// regular file, opened without blocking, so a FIFO or a device named where a file belongs is
// refused at once instead of waiting for a writer or reading without end. A stream (standard
// input, a pipe) is read as it comes, in blocks of a fixed size joined once at the end, so that
// memory follows what was read instead of a buffer doubled ahead of it; it is refused as soon as
// one byte beyond the limit arrives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "io/refusal.h"
#include "io/regular_file.h"

namespace glyphoria {

// A regular file open for reading, and its size when it was opened.
class BoundedFile {
  public:
    // Opens `path` when it is a regular file. Refused, naming the path: NotFound ("no such
    // file"), Permission ("permission denied"), NotRegularFile ("not a regular file": a folder,
    // FIFO, device or socket), else with the system's reason.
    Refusal Open(const std::string& path);

    std::FILE* Stream() const { return m_file.get(); }
    std::int64_t Size() const { return m_size; }
    const std::string& Path() const { return m_path; }

    // `size` bytes from `offset` into `target`, with positioned reads (the stream's position
    // stays). Refused as Damaged when the file ends first, as a file cut since it was opened does.
    Refusal ReadAt(std::int64_t offset, std::uint8_t* target, std::size_t size) const;

    // The whole file, Size() bytes, into `bytes` (a byte container of the caller's choice, so
    // that it takes its memory as it likes). A file larger than `limit` bytes is refused as
    // TooLarge before anything is read or allocated.
    template <class Bytes>
    Refusal ReadAll(std::size_t limit, Bytes& bytes) const {
        if (Refusal fits = CheckSize(limit); !fits.Ok()) return fits;
        bytes.resize(static_cast<std::size_t>(m_size));
        return ReadAt(0, reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
    }

  private:
    Refusal CheckSize(std::size_t limit) const;

    FileHandle m_file;
    std::int64_t m_size = 0;
    std::string m_path;
};

// Reads the open stream `fd` to its end into `bytes`. More than `limit` bytes are refused as
// TooLarge ("too large: more than N bytes") once byte limit + 1 has arrived, and nothing more is
// read then; a read error gives the system's reason. Refusals name `name`.
Refusal ReadStreamWithin(int fd, std::size_t limit, const std::string& name,
                         std::vector<std::uint8_t>& bytes);

// True when `path` leads to a FIFO: a named pipe, or the /dev/fd/N of a shell's process
// substitution.
bool IsNamedPipe(const std::string& path);

// Opens the FIFO at `path`, waiting for a writer as a reader of a pipe does, and reads it as
// ReadStreamWithin does.
Refusal ReadNamedPipeWithin(const std::string& path, std::size_t limit,
                            std::vector<std::uint8_t>& bytes);

}  // namespace glyphoria

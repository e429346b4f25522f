// File services of the desktop program: the program's own folder, a file's last-write time, and
// reading a working file back. Where the working files live: working_files.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace glyphoria {

// The directory of the program's own file, ending in "/"; empty when it cannot be found.
std::string GetProgramDirectory();

// The file's last-write time in nanoseconds, or nothing when the file cannot be examined.
std::optional<std::int64_t> LastWriteTime(const std::string& path);

// The largest working file read back: the text of the largest art is far smaller.
inline constexpr std::size_t kMaxWorkingFileBytes = std::size_t{256} << 20;

enum class ReadResult { Read, Missing, Failed };
// Reads a whole regular file of at most kMaxWorkingFileBytes into `bytes`. Missing: there is no
// file of that name; Failed: it is not a regular file (a folder, a device), is larger or cannot
// be read.
ReadResult ReadWholeFile(const std::string& path, std::string& bytes);

}  // namespace glyphoria

// File services of the desktop program: where the working files live, a file's last-write time,
// and a copy that never leaves a half-written destination.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The directory of the program's own file, ending in "/"; empty when it cannot be found (the
// working files are then named relative to the current directory).
std::string GetProgramDirectory();

// The file's last-write time in nanoseconds, or nothing when the file cannot be examined.
std::optional<std::int64_t> LastWriteTime(const std::string& path);

// Copies `from` over `to` through a temporary file in the destination's folder that is renamed
// at the end, so a failed copy leaves a previous `to` untouched. False on any failure.
bool CopyFileReplacing(const std::string& from, const std::string& to);

// File services of the desktop program: where the working files live, a file's last-write time,
// and reading a working file back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The directory of the program's own file, ending in "/"; empty when it cannot be found.
std::string GetProgramDirectory();

// The folder of the working files ("ascii.ans", "ascii.bmp"), ending in "/": the program's own
// folder when the user may write there (a build tree, an unpacked copy); otherwise, as for an
// installed program, the user's data folder $XDG_DATA_HOME/glyphoria (by default
// ~/.local/share/glyphoria). Worked out afresh at every call.
std::string GetWorkingFilesDirectory();
// The same folder, created (mode 0700, as the user's data folders are) when it is missing, for
// a command that writes the working files. A folder that cannot be made is still returned: the
// write then fails and says so.
std::string PrepareWorkingFilesDirectory();

// The file's last-write time in nanoseconds, or nothing when the file cannot be examined.
std::optional<std::int64_t> LastWriteTime(const std::string& path);

enum class ReadResult { Read, Missing, Failed };
// Reads a whole regular file into `bytes`. Missing: there is no file of that name; Failed: it
// is not a regular file (a folder, a device) or cannot be read.
ReadResult ReadWholeFile(const std::string& path, std::string& bytes);

// Opening a file with the desktop's default program for its type.
#pragma once

#include <string>

namespace glyphoria {

enum class ShellOpenResult {
    Started,    // the desktop's opener (xdg-open) was started on the file
    NoProgram,  // the desktop has no program for the file's type, or there is no opener
};

// Starts the desktop's opener (xdg-open) on `fileName` in the folder `directory`, which becomes
// the started program's working folder. Where the desktop's database (xdg-mime) is at hand and
// names no program for the file's type nor any type it derives from, nothing is started.
ShellOpenResult ShellOpen(const std::string& directory, const std::string& fileName);

// Whether the desktop's database names a default program for the type of the file at `path`, or
// nothing when it cannot be asked (no xdg-mime).
enum class DefaultProgram { Known, None, Unknown };
DefaultProgram QueryDefaultProgram(const std::string& path);

}  // namespace glyphoria

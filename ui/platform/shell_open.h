// Opening a file with the desktop's default program for its type.
#pragma once

#include <string>

// Starts the desktop's opener (xdg-open) on `fileName` in the folder `directory`, which becomes
// the started program's working folder. Failures (no opener, no program for the type) are not
// reported.
void ShellOpen(const std::string& directory, const std::string& fileName);

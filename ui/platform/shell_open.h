// Opening a file with the desktop's default program for its type.
#pragma once

#include <string>

// Asks the desktop to open the file; failures (no program for the type) are not reported.
void ShellOpen(const std::string& path);

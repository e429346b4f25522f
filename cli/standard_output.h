// Writing to standard output with every failure noticed: a full disk, a closed pipe or a full
// device is reported instead of being lost.
#pragma once

#include <string_view>

// Writes all of `text`; 0 when done, otherwise the system's error number.
int WriteStandardOutput(std::string_view text);

// "glyphoria-cli: standard output: REASON" on standard error.
void ReportStandardOutputFailure(int error);

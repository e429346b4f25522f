// Writing to standard output with every failure noticed: a full disk or a full device is reported
// instead of being lost.
#pragma once

#include <string_view>

namespace glyphoria {

// Writes all of `text`; 0 when done, otherwise the system's error number. A pipe whose reader has
// gone ends the process by SIGPIPE, quietly, as a program in a pipeline ends once the rest of the
// pipeline needs no more (the pending temporary files are removed first); with SIGPIPE ignored
// it is the error EPIPE.
int WriteStandardOutput(std::string_view text);

// "glyphoria-cli: standard output: REASON" on standard error.
void ReportStandardOutputFailure(int error);

}  // namespace glyphoria

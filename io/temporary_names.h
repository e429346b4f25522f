// The names of the writers' temporary files: ".glyphoria-PID-XXXXXX" beside their targets, the
// process id of the writer and six random letters or digits. The process id lets a later run tell
// a file left by a process that has ended (killed by SIGKILL, which nothing can catch) from one
// that a running writer is still filling.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace glyphoria {

// A fresh name for a temporary file of this process (no folder).
std::string TemporaryFileName();

// The process id in `name` when it is exactly of the form above; nullopt for any other name.
std::optional<pid_t> TemporaryFileWriter(std::string_view name);

}  // namespace glyphoria

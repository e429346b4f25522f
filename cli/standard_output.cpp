#include "standard_output.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "interrupt_watcher.h"

namespace glyphoria {

int WriteStandardOutput(std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(STDOUT_FILENO, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && errno == EPIPE) EndBySignalUnlessIgnored(SIGPIPE);
        if (written < 0) return errno;
        if (written == 0) return EIO;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

void ReportStandardOutputFailure(int error) {
    std::fprintf(stderr, "glyphoria-cli: standard output: %s\n", std::strerror(error));
}

}  // namespace glyphoria

#include "cli/picture_input.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "cli/cli_options.h"

namespace {

// Copies standard input into a private temporary file, since the picture reader reads files.
bool CopyStandardInputTo(int fd) {
    char buffer[65536];
    std::size_t total = 0;
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        total += static_cast<std::size_t>(got);
        if (total > kMaxPictureInputBytes) return false;
        for (ssize_t done = 0; done < got;) {
            const ssize_t written =
                ::write(fd, buffer + done, static_cast<std::size_t>(got - done));
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return false;
            done += written;
        }
    }
}

bool LoadStandardInput(CConverter& converter) {
    std::string path = (std::filesystem::temp_directory_path() / "glyphoria-stdin-XXXXXX").string();
    const int fd = ::mkstemp(path.data());
    if (fd < 0) return false;
    const bool copied = CopyStandardInputTo(fd);
    const bool closed = ::close(fd) == 0;
    const bool loaded = copied && closed && converter.LoadPicture(path);
    ::unlink(path.c_str());
    return loaded;
}

}  // namespace

bool LoadPictureInput(CConverter& converter, const std::string& path) {
    if (path == kStandardStream) return LoadStandardInput(converter);
    return converter.LoadPicture(path);
}

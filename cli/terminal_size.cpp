#include "cli/terminal_size.h"

#include <sys/ioctl.h>
#include <unistd.h>

std::optional<TerminalSize> CurrentTerminalSize() {
    for (int fd : {STDOUT_FILENO, STDERR_FILENO, STDIN_FILENO}) {
        struct winsize size {};
        if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
            return TerminalSize{size.ws_col, size.ws_row};
        }
    }
    return std::nullopt;
}

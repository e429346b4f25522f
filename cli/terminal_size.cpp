#include "terminal_size.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace glyphoria {

namespace {

constexpr TerminalSize kDefaultSize{80, 24};

// A variable holding a plain positive count (digits only, at most 5 of them), or 0.
int CountFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return 0;
    const std::string_view text(value);
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != text.npos) {
        return 0;
    }
    return std::atoi(value);
}

}  // namespace

std::optional<TerminalSize> CurrentTerminalSize() {
    for (int fd : {STDOUT_FILENO, STDERR_FILENO, STDIN_FILENO}) {
        struct winsize size {};
        if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
            return TerminalSize{size.ws_col, size.ws_row};
        }
    }
    return std::nullopt;
}

FittingSize FittingTerminalSize() {
    if (const auto terminal = CurrentTerminalSize())
        return {*terminal, TerminalSizeSource::Terminal};
    const int columns = CountFromEnvironment("COLUMNS");
    const int rows = CountFromEnvironment("LINES");
    if (columns > 0 && rows > 0) return {{columns, rows}, TerminalSizeSource::Environment};
    return {{columns > 0 ? columns : kDefaultSize.columns, rows > 0 ? rows : kDefaultSize.rows},
            TerminalSizeSource::Default};
}

ArtSizeRequest RequestForTerminal(int columns, int rows) {
    ArtSizeRequest request;
    request.columns = std::clamp(columns / 2 * 2, 2, kMaxArtColumns);
    request.rows = std::clamp(rows - 1, 1, kMaxArtRows);
    return request;
}

}  // namespace glyphoria

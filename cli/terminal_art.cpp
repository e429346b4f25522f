#include "cli/terminal_art.h"

#include "common/gbk_codec.h"

namespace {

constexpr char kEscape = '\x1b';
constexpr std::string_view kReset = "\x1b[0m";

// One line of the file (without its CR LF) with each doubled ESC made single.
std::string CollapseEscapes(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        out += line[i];
        if (line[i] == kEscape && i + 1 < line.size() && line[i + 1] == kEscape) ++i;
    }
    return out;
}

}  // namespace

std::string AnsiForTerminal(std::string_view ansBytes) {
    std::string out;
    while (!ansBytes.empty()) {
        const auto end = ansBytes.find("\r\n");
        const std::string_view line = ansBytes.substr(0, end);
        out += GbkToUtf8(CollapseEscapes(line));
        out += kReset;
        out += '\n';
        if (end == std::string_view::npos) break;
        ansBytes.remove_prefix(end + 2);
    }
    return out;
}

/*
 * Turns CR LF separated lines one by one into terminal lines that end in LF.
 */
#include "cli/terminal_art.h"

#include "common/escape_collapse.h"
#include "common/gbk_codec.h"

namespace {

constexpr std::string_view kReset = "\x1b[0m";

}  // namespace

std::string AnsiForTerminal(std::string_view ansBytes) {
    std::string out;
    while (!ansBytes.empty()) {
        const auto end = ansBytes.find("\r\n");
        const std::string_view line = ansBytes.substr(0, end);
        out += GbkToUtf8(CollapseDoubledEscapes(line));
        out += kReset;
        out += '\n';
        // Text after the last CR LF still becomes a line, while "a\r\n" gives just one.
        if (end == std::string_view::npos) break;
        ansBytes.remove_prefix(end + 2);
    }
    return out;
}

#include <cstdio>

#include "common/utf8.h"
#include "glyphoria/glyphoria.hpp"  // VisibleText

namespace glyphoria {

namespace {

void AppendHexEscape(unsigned char byte, std::string& out) {
    char escape[5];
    std::snprintf(escape, sizeof escape, "\\x%02X", byte);
    out += escape;
}

// Appends the UTF-8 character at the start of `text` as it is, or as "\u202E" when it would
// reorder or break the line it is printed on (direction marks, embeddings, isolates,
// separators); returns its length. 0, with nothing appended, when `text` starts with no valid
// sequence or with a C1 control character, which is escaped byte by byte like invalid bytes.
std::size_t AppendCharacter(std::string_view text, std::string& out) {
    char32_t code = 0;
    const int length = DecodeUtf8(text, code);
    if (length < 2 || code <= 0x9F) return 0;
    if (ActsInsteadOfShowing(code)) {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(code));
        out += escape;
    } else {
        out.append(text.substr(0, static_cast<std::size_t>(length)));
    }
    return static_cast<std::size_t>(length);
}

bool AppendNamedEscape(char c, std::string& out) {
    switch (c) {
        case '\n':
            out += "\\n";
            return true;
        case '\r':
            out += "\\r";
            return true;
        case '\t':
            out += "\\t";
            return true;
        case '\x1b':
            out += "\\e";
            return true;
        case '\\':
            out += "\\\\";
            return true;
        default:
            return false;
    }
}

// Appends the piece at the start of `text` and returns how many bytes it took.
std::size_t AppendPiece(std::string_view text, std::string& out) {
    const auto byte = static_cast<unsigned char>(text.front());
    if (AppendNamedEscape(text.front(), out)) return 1;
    if (byte >= 0x20 && byte < 0x7F) {
        out += text.front();
        return 1;
    }
    if (const std::size_t length = byte >= 0x80 ? AppendCharacter(text, out) : 0; length > 0) {
        return length;
    }
    AppendHexEscape(byte, out);
    return 1;
}

}  // namespace

std::string VisibleText(std::string_view text) {
    std::string out;
    while (!text.empty()) text.remove_prefix(AppendPiece(text, out));
    return out;
}

}  // namespace glyphoria

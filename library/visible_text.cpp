#include "library/visible_text.h"

#include <cstdio>

#include "common/utf8.h"

namespace glyphoria {

namespace {

void AppendHexEscape(unsigned char byte, std::string& out) {
    char escape[5];
    std::snprintf(escape, sizeof escape, "\\x%02X", byte);
    out += escape;
}

// Length of the printable UTF-8 sequence at the start of `text`, or 0 when it is not one: C1
// control characters are escaped byte by byte like invalid bytes.
std::size_t PrintableSequenceLength(std::string_view text) {
    char32_t code = 0;
    const int length = DecodeUtf8(text, code);
    const bool c1Control = code >= 0x80 && code <= 0x9F;
    return length > 1 && !c1Control ? static_cast<std::size_t>(length) : 0;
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
    const std::size_t length = byte >= 0x80 ? PrintableSequenceLength(text) : 0;
    if (length > 0) {
        out.append(text.substr(0, length));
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

/*
 * Rewrites text from outside so that control bytes and malformed UTF-8 show as backslash escapes.
 * The text is eaten from the front, one piece at a time: a named escape, a printable ASCII
 * character, a whole UTF-8 sequence or a single byte in hex. Each piece takes at least one byte,
 * so the loop ends.
 */
#include "cli/visible_text.h"

#include <cstdint>
#include <cstdio>

namespace {

void AppendHexEscape(unsigned char byte, std::string& out) {
    // Four characters, as in \x07, and the closing NUL.
    char escape[5];
    std::snprintf(escape, sizeof escape, "\\x%02X", byte);
    out += escape;
}

// Length of the valid UTF-8 sequence at the start of `text`, or 0 when it is not one.
std::size_t Utf8SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    std::uint32_t code = 0;
    // C0 and C1 could only begin overlong two-byte forms; leaving them out here is why the
    // overlong test below needs only lengths 3 and 4.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u) return 0;
        code = (code << 6) | (byte(i) & 0x3Fu);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // These are well-formed UTF-8, but a terminal may obey them (U+009B starts a control
    // sequence), so C2 9B comes out as \xC2\x9B.
    const bool c1Control = code >= 0x80 && code <= 0x9F;
    if (overlong || surrogate || c1Control || code > 0x10FFFF) return 0;
    return length;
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
    // Comes before the printable test: a backslash is printable too and would otherwise pass
    // undoubled, looking like the start of an escape.
    if (AppendNamedEscape(text.front(), out)) return 1;
    if (byte >= 0x20 && byte < 0x7F) {
        out += text.front();
        return 1;
    }
    const std::size_t length = byte >= 0x80 ? Utf8SequenceLength(text) : 0;
    if (length > 0) {
        out.append(text.substr(0, length));
        return length;
    }
    AppendHexEscape(byte, out);
    // Just the one byte is used up, so reading resumes right after it: E4 41 becomes \xE4 and then
    // A.
    return 1;
}

}  // namespace

std::string VisibleText(std::string_view text) {
    std::string out;
    while (!text.empty()) text.remove_prefix(AppendPiece(text, out));
    return out;
}

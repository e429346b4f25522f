#include "common/utf8.h"

namespace glyphoria {

namespace {

// The lead bytes of multi-byte sequences: their range, the sequence length, the bits of the code
// point they carry and the smallest code point that needs this length.
struct LeadForm {
    unsigned char low, high;
    int length;
    unsigned char bits;
    char32_t minimum;
};
constexpr LeadForm kLeadForms[] = {
    {0xC2, 0xDF, 2, 0x1F, 0x80}, {0xE0, 0xEF, 3, 0x0F, 0x800}, {0xF0, 0xF4, 4, 0x07, 0x10000}};

}  // namespace

int DecodeUtf8(std::string_view text, char32_t& code) {
    if (text.empty()) return 0;
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    if (byte(0) < 0x80) {
        code = byte(0);
        return 1;
    }
    for (const LeadForm& form : kLeadForms) {
        if (byte(0) < form.low || byte(0) > form.high) continue;
        if (text.size() < static_cast<std::size_t>(form.length)) return 0;
        char32_t c = byte(0) & form.bits;
        for (int k = 1; k < form.length; ++k) {
            if ((byte(k) & 0xC0) != 0x80) return 0;
            c = (c << 6) | (byte(k) & 0x3F);
        }
        const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
        if (c < form.minimum || c > 0x10FFFF || surrogate) return 0;
        code = c;
        return form.length;
    }
    return 0;
}

void AppendUtf8(char32_t code, std::string& out) {
    const auto put = [&](unsigned value) { out += static_cast<char>(value); };
    if (code < 0x80) {
        put(code);
    } else if (code < 0x800) {
        put(0xC0 | (code >> 6));
        put(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        put(0xE0 | (code >> 12));
        put(0x80 | ((code >> 6) & 0x3F));
        put(0x80 | (code & 0x3F));
    } else {
        put(0xF0 | (code >> 18));
        put(0x80 | ((code >> 12) & 0x3F));
        put(0x80 | ((code >> 6) & 0x3F));
        put(0x80 | (code & 0x3F));
    }
}

bool ActsInsteadOfShowing(char32_t code) {
    if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) return true;  // C0, DEL, C1 controls
    if (code == 0x2028 || code == 0x2029) return true;  // line and paragraph separators
    if (code == 0x200E || code == 0x200F || code == 0x061C) return true;  // direction marks
    return (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

}  // namespace glyphoria

#include "ui/platform/visible_text.h"

#include <QFile>

namespace {

// Characters that change the layout of the text around them instead of showing.
bool ActsInsteadOfShowing(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;       // C0, DEL, C1 controls
    if (c == 0x2028 || c == 0x2029) return true;                 // line and paragraph separators
    if (c == 0x200E || c == 0x200F || c == 0x061C) return true;  // direction marks
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);  // embeddings, isolates
}

QString Escape(char32_t c) {
    if (c <= 0xFF) return QString("\\x%1").arg(uint(c), 2, 16, QChar('0'));
    return QString("\\u%1").arg(uint(c), 4, 16, QChar('0'));
}

// The lead bytes of multi-byte UTF-8 sequences: their range, the sequence length, the bits of
// the code point they carry and the smallest code point that needs this length.
struct LeadForm {
    unsigned char low, high;
    int length;
    unsigned char bits;
    char32_t minimum;
};
constexpr LeadForm kLeadForms[] = {
    {0xC2, 0xDF, 2, 0x1F, 0x80}, {0xE0, 0xEF, 3, 0x0F, 0x800}, {0xF0, 0xF4, 4, 0x07, 0x10000}};

// Length of the UTF-8 sequence starting at `i` and its code point, or 0 when it is invalid.
int DecodeOne(const QByteArray& bytes, qsizetype i, char32_t& c) {
    const auto byte = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    if (byte(i) < 0x80) {
        c = byte(i);
        return 1;
    }
    for (const LeadForm& form : kLeadForms) {
        if (byte(i) < form.low || byte(i) > form.high) continue;
        if (i + form.length > bytes.size()) return 0;
        c = byte(i) & form.bits;
        for (int k = 1; k < form.length; ++k) {
            if ((byte(i + k) & 0xC0) != 0x80) return 0;
            c = (c << 6) | (byte(i + k) & 0x3F);
        }
        const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
        return (c < form.minimum || c > 0x10FFFF || surrogate) ? 0 : form.length;
    }
    return 0;
}

}  // namespace

QString VisibleText(const QByteArray& bytes) {
    QString shown;
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t c = 0;
        const int length = DecodeOne(bytes, i, c);
        if (length == 0) {
            shown += Escape(static_cast<unsigned char>(bytes[i]));
            ++i;
            continue;
        }
        shown += ActsInsteadOfShowing(c) ? Escape(c) : QString::fromUcs4(&c, 1);
        i += length;
    }
    return shown;
}

QString VisibleFileName(const QString& path) {
    return VisibleText(QFile::encodeName(path));
}

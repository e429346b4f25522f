#include "ui/platform/visible_text.h"

#include <QFile>
#include <string_view>

#include "common/utf8.h"

namespace glyphoria {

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

}  // namespace

QString VisibleText(const QByteArray& bytes) {
    QString shown;
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t c = 0;
        const std::string_view rest(bytes.constData() + i,
                                    static_cast<std::size_t>(bytes.size() - i));
        const int length = DecodeUtf8(rest, c);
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

}  // namespace glyphoria

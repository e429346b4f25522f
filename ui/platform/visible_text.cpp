/*
 * Walks the bytes one UTF-8 character at a time, copying it or writing an escape in its place.
 */
#include "ui/platform/visible_text.h"

#include <QFile>
#include <string_view>

#include "common/utf8.h"

namespace glyphoria {

namespace {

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
            // Without the cast a signed char such as 0xFF would widen to 0xFFFFFFFF. Stepping one
            // byte lets decoding resume at the next.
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

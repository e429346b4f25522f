/*
 * Converts the whole text at once and goes character by character only if that fails, so one
 * inexpressible character does not lose the rest.
 */
#include "ui/charset_text.h"

#include <QString>

#include "common/gbk_codec.h"

namespace glyphoria {

std::string CharsetTextToGbk(const std::string& utf8) {
    if (auto whole = Utf8ToGbk(utf8)) return *whole;
    std::string gbk;
    const QString text = QString::fromStdString(utf8);
    for (int i = 0; i < text.size(); ++i) {
        // A surrogate pair is converted as one character, giving one "?" at most.
        const int length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const std::string character = text.mid(i, length).toStdString();
        gbk += Utf8ToGbk(character).value_or("?");
        i += length - 1;
    }
    return gbk;
}

}  // namespace glyphoria

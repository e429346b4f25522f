// Texts from outside the program (file names) made safe to show: characters that would act
// instead of showing (control characters, line breaks, direction overrides) and bytes that are
// not UTF-8 appear as visible escapes.
#pragma once

#include <QByteArray>
#include <QString>

namespace glyphoria {

// The bytes as text: valid UTF-8 is decoded, each byte of an invalid sequence becomes "\xNN",
// each control or direction-changing character "\xNN" or "\uNNNN".
QString VisibleText(const QByteArray& bytes);

// A file name as the file system spells it, shown the same way.
QString VisibleFileName(const QString& path);

}  // namespace glyphoria

/*
 * Offers one text in two formats within a single QMimeData, so the pasting program can choose.
 */
#include "ui/platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "common/gbk_codec.h"

namespace glyphoria {

bool CopyTextToClipboard(std::string_view gbkBytes) {
    // Without a zero byte, find gives npos and substr keeps the whole text.
    const std::string_view text = gbkBytes.substr(0, gbkBytes.find('\0'));
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    // Created only after the null check, because setMimeData is what takes ownership of it.
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(GbkToUtf8(text)));
    data->setData("text/plain;charset=GBK", QByteArray(text.data(), qsizetype(text.size())));
    clipboard->setMimeData(data);
    return true;
}

// Unlike CopyTextToClipboard, this does not stop at a zero byte, and the caller must keep both
// texts in step.
bool CopyEncodedTextToClipboard(std::string_view utf8, std::string_view rawBytes,
                                const char* charset) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    auto* data = new QMimeData;
    data->setText(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
    data->setData(QString("text/plain;charset=") + charset,
                  QByteArray(rawBytes.data(), qsizetype(rawBytes.size())));
    clipboard->setMimeData(data);
    return true;
}

}  // namespace glyphoria

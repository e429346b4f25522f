#include "ui/platform/shell_open.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>

void ShellOpen(const std::string& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFile::decodeName(path.c_str())));
}

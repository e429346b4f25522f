#include "ui/platform/shell_open.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

void ShellOpen(const std::string& directory, const std::string& fileName) {
    // An argument list, never a command line: the names reach the opener as they are.
    QProcess::startDetached("xdg-open", {QFile::decodeName(fileName.c_str())},
                            QFile::decodeName(directory.c_str()));
}

#include "ui/platform/shell_open.h"

#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <optional>

namespace glyphoria {

namespace {

// Bounds a question to the desktop's database; it answers from local files at once.
constexpr int kQueryMilliseconds = 10000;

// The default program xdg-mime names for one type; empty when none. Nothing when it fails.
std::optional<QString> DefaultFor(const QString& xdgMime, const QString& type) {
    QProcess query;
    query.start(xdgMime, {"query", "default", type});
    if (!query.waitForFinished(kQueryMilliseconds) || query.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}

}  // namespace

DefaultProgram QueryDefaultProgram(const std::string& path) {
    const QString xdgMime = QStandardPaths::findExecutable("xdg-mime");
    if (xdgMime.isEmpty()) return DefaultProgram::Unknown;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QFile::decodeName(path.c_str()));
    // A program for a type serves the types derived from it (text/plain serves most texts).
    for (const QString& name : QStringList{type.name()} + type.allAncestors()) {
        const std::optional<QString> program = DefaultFor(xdgMime, name);
        if (!program) return DefaultProgram::Unknown;
        if (!program->isEmpty()) return DefaultProgram::Known;
    }
    return DefaultProgram::None;
}

ShellOpenResult ShellOpen(const std::string& directory, const std::string& fileName) {
    const std::string path = directory + fileName;
    if (QueryDefaultProgram(path) == DefaultProgram::None) return ShellOpenResult::NoProgram;
    // An argument list, never a command line: the names reach the opener as they are.
    const bool started = QProcess::startDetached("xdg-open", {QFile::decodeName(fileName.c_str())},
                                                 QFile::decodeName(directory.c_str()));
    return started ? ShellOpenResult::Started : ShellOpenResult::NoProgram;
}

}  // namespace glyphoria

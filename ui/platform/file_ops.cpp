#include "ui/platform/file_ops.h"

#include <QFile>
#include <QSaveFile>
#include <filesystem>
#include <system_error>

std::string GetProgramDirectory() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    const std::string path = self.string();
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::optional<std::int64_t> LastWriteTime(const std::string& path) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path, error);
    if (error) return std::nullopt;
    return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
}

bool CopyFileReplacing(const std::string& from, const std::string& to) {
    QFile source(QFile::decodeName(from.c_str()));
    if (!source.open(QIODevice::ReadOnly)) return false;
    QSaveFile destination(QFile::decodeName(to.c_str()));
    destination.setDirectWriteFallback(false);
    if (!destination.open(QIODevice::WriteOnly)) return false;
    while (!source.atEnd()) {
        const QByteArray block = source.read(1 << 16);
        if (block.isEmpty() && source.error() != QFileDevice::NoError) return false;
        if (destination.write(block) != block.size()) return false;
    }
    return destination.commit();
}

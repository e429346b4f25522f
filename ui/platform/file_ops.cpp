#include "ui/platform/file_ops.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "io/bounded_read.h"

namespace glyphoria {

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
    // Counted from the file clock's epoch, which need not be 1970: compare these values only with
    // each other.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
}

ReadResult ReadWholeFile(const std::string& path, std::string& bytes) {
    // Only a regular file, opened without blocking (a FIFO put in its place must not hang the
    // program), and only as large as a working file can be.
    BoundedFile file;
    Refusal read = file.Open(path);
    if (read.Ok()) read = file.ReadAll(kMaxWorkingFileBytes, bytes);
    if (read.Ok()) return ReadResult::Read;
    return read.Code() == RefusalCode::NotFound ? ReadResult::Missing : ReadResult::Failed;
}

}  // namespace glyphoria

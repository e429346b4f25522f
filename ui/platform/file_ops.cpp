#include "ui/platform/file_ops.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/regular_file.h"

namespace {

constexpr char kDataFolderName[] = "glyphoria/";

bool IsWritableFolder(const std::string& folder) {
    return !folder.empty() && faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

std::string HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    const passwd* user = getpwuid(geteuid());
    return user && user->pw_dir ? user->pw_dir : "";
}

// $XDG_DATA_HOME when it is an absolute path (the rule of the XDG base directories), otherwise
// ~/.local/share; ending in "/".
std::string UserDataDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/";
    return HomeDirectory() + "/.local/share/";
}

}  // namespace

std::string GetProgramDirectory() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    const std::string path = self.string();
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string GetWorkingFilesDirectory() {
    const std::string program = GetProgramDirectory();
    if (IsWritableFolder(program)) return program;
    return UserDataDirectory() + kDataFolderName;
}

std::string PrepareWorkingFilesDirectory() {
    const std::string folder = GetWorkingFilesDirectory();
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) return folder;
    std::filesystem::create_directories(UserDataDirectory(), error);
    mkdir(folder.c_str(), 0700);
    return folder;
}

std::optional<std::int64_t> LastWriteTime(const std::string& path) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path, error);
    if (error) return std::nullopt;
    return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
}

ReadResult ReadWholeFile(const std::string& path, std::string& bytes) {
    // Only a regular file, opened without blocking: a FIFO put in its place must not hang the
    // program.
    const FileHandle file = OpenRegularFile(path);
    if (!file) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    bytes.clear();
    char block[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file.get())) > 0) bytes.append(block, got);
    return std::ferror(file.get()) == 0 ? ReadResult::Read : ReadResult::Failed;
}

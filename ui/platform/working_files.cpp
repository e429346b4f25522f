#include "ui/platform/working_files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "ui/platform/file_ops.h"

namespace glyphoria {

namespace {

constexpr char kDataFolderName[] = "glyphoria/";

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

// The folder's name without its final "/": with it, lstat would follow a link to a folder.
std::string WithoutTrailingSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

bool IsUsersOwn(const struct stat& info) {
    return info.st_uid == geteuid();
}

// The data folder made with mode 0700 whatever the umask, its parents as the umask says.
void MakeDataFolder(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(folder).parent_path(), error);
    if (mkdir(folder.c_str(), 0700) == 0) chmod(folder.c_str(), 0700);
}

}  // namespace

bool IsUsersUnsharedFolder(const std::string& folder) {
    struct stat info {};
    if (folder.empty() || stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    if (!IsUsersOwn(info) || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) return false;
    return faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

std::string ChooseWorkingFolder(const std::string& programFolder, const std::string& dataFolder) {
    return IsUsersUnsharedFolder(programFolder) ? programFolder : dataFolder;
}

std::string GetWorkingFilesDirectory() {
    return ChooseWorkingFolder(GetProgramDirectory(), UserDataDirectory() + kDataFolderName);
}

bool PrepareDataFolder(const std::string& folder) {
    const std::string name = WithoutTrailingSlash(folder);
    struct stat info {};
    if (lstat(name.c_str(), &info) != 0 && errno == ENOENT) MakeDataFolder(name);
    if (lstat(name.c_str(), &info) != 0) return true;  // the write fails too and says why
    return S_ISDIR(info.st_mode) && IsUsersOwn(info) && (info.st_mode & 0777) == 0700;
}

bool MayWriteWorkingFile(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return true;  // nothing there, or the write says why
    return S_ISREG(info.st_mode) && IsUsersOwn(info);
}

PreparedWorkingFiles PrepareWorkingFiles(const char* ansName, const char* bmpName) {
    const std::string program = GetProgramDirectory();
    const std::string directory = GetWorkingFilesDirectory();
    if (directory != program && !PrepareDataFolder(directory)) {
        return {WorkingFilesCheck::FolderNotSafe, directory, WithoutTrailingSlash(directory)};
    }
    for (const char* name : {ansName, bmpName}) {
        if (!MayWriteWorkingFile(directory + name)) {
            return {WorkingFilesCheck::FileNotSafe, directory, directory + name};
        }
    }
    return {WorkingFilesCheck::Ready, directory, {}};
}

}  // namespace glyphoria

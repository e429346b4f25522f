#include "cli/output_targets.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <tuple>

#include "library/visible_text.h"

namespace {

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    std::string name;  // empty for an existing file; the file name within the directory otherwise
    bool regularOrMissing = true;

    bool operator==(const FileIdentity& other) const {
        return std::tie(device, inode, name) == std::tie(other.device, other.inode, other.name);
    }
};

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    if (path.empty()) return std::nullopt;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        return FileIdentity{info.st_dev, info.st_ino, {}, S_ISREG(info.st_mode)};
    }
    const std::filesystem::path p(path);
    const std::string directory = p.has_parent_path() ? p.parent_path().string() : ".";
    if (::stat(directory.c_str(), &info) != 0) return std::nullopt;  // the write will say why
    return FileIdentity{info.st_dev, info.st_ino, p.filename().string(), true};
}

}  // namespace

std::string CheckOutputTargets(const std::string& picturePath, const std::string& ansPath,
                               const std::string& bmpPath) {
    const auto picture = IdentityOf(picturePath);
    const auto ans = IdentityOf(ansPath);
    const auto bmp = IdentityOf(bmpPath);
    if (picture && ans && *picture == *ans) {
        return "the text file " + VisibleText(ansPath) + " is the picture itself";
    }
    if (picture && bmp && *picture == *bmp) {
        return "the picture file " + VisibleText(bmpPath) + " is the picture itself";
    }
    if (ans && bmp && *ans == *bmp && ans->regularOrMissing) {
        return "--ans and --bmp name the same file " + VisibleText(ansPath);
    }
    return {};
}

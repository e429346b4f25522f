#include "output_targets.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

#include "cli_options.h"            // kStandardStream
#include "glyphoria/glyphoria.hpp"  // VisibleText

namespace glyphoria {

namespace {

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    std::string name;  // empty for an existing file; the file name within the directory otherwise
    bool shareable = false;  // a character device (a null device, a terminal) takes any writes

    // The file type is left out, as it does not tell files apart. The name keeps a missing file
    // distinct from the directory that lends it its numbers.
    bool operator==(const FileIdentity& other) const {
        return std::tie(device, inode, name) == std::tie(other.device, other.inode, other.name);
    }
};

FileIdentity IdentityFrom(const struct stat& info) {
    return FileIdentity{info.st_dev, info.st_ino, {}, S_ISCHR(info.st_mode)};
}

// The identity of an existing file, through links.
std::optional<FileIdentity> ExistingIdentity(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return std::nullopt;
    return IdentityFrom(info);
}

// As above; a file that does not exist yet is identified by its directory and its name, and
// "-" by what standard output is.
std::optional<FileIdentity> IdentityOf(const std::string& path) {
    if (path.empty()) return std::nullopt;
    if (path == kStandardStream) {
        struct stat info {};
        if (::fstat(STDOUT_FILENO, &info) != 0) return std::nullopt;  // closed: nothing shared
        return IdentityFrom(info);
    }
    if (auto existing = ExistingIdentity(path)) return existing;
    const std::filesystem::path p(path);
    const std::string directory = p.has_parent_path() ? p.parent_path().string() : ".";
    auto folder = ExistingIdentity(directory);
    if (!folder) return std::nullopt;  // the write will say why
    folder->name = p.filename().string();
    folder->shareable = false;
    return folder;
}

// How an output is named in a refusal: "--ans -" is standard output.
std::string Shown(const NamedOutput& output) {
    if (output.path == kStandardStream) return std::string(output.option) + " (standard output)";
    return output.option;
}

// The path at the end of a chain of symbolic links, relative links taken from their own folder,
// as the writer follows them; the path as it stands for a chain that does not end.
std::filesystem::path EndOfLinks(std::filesystem::path path) {
    constexpr int kMaxLinks = 40;  // as the system's own path lookup
    for (int hops = 0; hops < kMaxLinks; ++hops) {
        std::error_code error;
        if (!std::filesystem::is_symlink(path, error)) return path;
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error) return path;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

// Why the output cannot be written as it stands, by the system's error; 0 when it can.
int UnwritableReason(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? EISDIR : 0;
    if (errno != ENOENT) return 0;  // the write will say why
    const std::filesystem::path end = EndOfLinks(path);
    const std::string folder = end.has_parent_path() ? end.parent_path().string() : ".";
    if (::stat(folder.c_str(), &info) != 0) return errno;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

}  // namespace

std::string CheckOutputsWritable(const std::vector<OutputFile>& outputs) {
    for (const OutputFile& output : outputs) {
        if (const int error = UnwritableReason(output.path); error != 0) {
            return VisibleText(output.path) + ": " + std::strerror(error);
        }
    }
    return {};
}

std::string CheckOutputsSparePictures(const std::vector<std::string>& picturePaths,
                                      const std::vector<OutputFile>& outputs) {
    // Points into picturePaths, which outlives the map. If two pictures are the same file, emplace
    // keeps the first and the message names that one.
    std::map<std::pair<dev_t, ino_t>, const std::string*> pictures;
    for (const std::string& picture : picturePaths) {
        if (const auto identity = ExistingIdentity(picture)) {
            pictures.emplace(std::make_pair(identity->device, identity->inode), &picture);
        }
    }
    for (const OutputFile& output : outputs) {
        const auto identity = ExistingIdentity(output.path);
        if (!identity) continue;
        const auto found = pictures.find({identity->device, identity->inode});
        if (found == pictures.end()) continue;
        return std::string("the ") + output.role + " " + VisibleText(output.path) +
               " is the picture " + VisibleText(*found->second) + ": it would be overwritten";
    }
    return {};
}

std::string CheckOutputsDiffer(const std::vector<NamedOutput>& outputs) {
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const auto first = IdentityOf(outputs[i].path);
        for (std::size_t j = i + 1; first && j < outputs.size(); ++j) {
            const auto second = IdentityOf(outputs[j].path);
            if (!second || !(*first == *second) || first->shareable) continue;
            // Named by the one that is a file, standard output being the other.
            const std::string& file =
                outputs[i].path == kStandardStream ? outputs[j].path : outputs[i].path;
            return Shown(outputs[i]) + " and " + Shown(outputs[j]) + " name the same file " +
                   VisibleText(file);
        }
    }
    return {};
}

}  // namespace glyphoria

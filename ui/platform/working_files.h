// Where the desktop program keeps its working files ("ascii.ans", "ascii.bmp") and whether they
// may be written there. Only a folder no one else can change is used, and only names that hold
// nothing or a regular file of the user's own are written, so that no link, pipe or device put
// in their place redirects a write.
#pragma once

#include <string>

namespace glyphoria {

// The folder of the working files, ending in "/": the program's own folder when it belongs to
// the user (the effective user) and no one else may write to it (a build tree, an unpacked
// copy); otherwise, as for an installed program, the user's data folder $XDG_DATA_HOME/glyphoria
// (by default ~/.local/share/glyphoria). Worked out afresh at every call.
std::string GetWorkingFilesDirectory();

// The same choice between two given folders (each ending in "/").
std::string ChooseWorkingFolder(const std::string& programFolder, const std::string& dataFolder);

// Whether `folder` is the user's own, writable by the user and by no one else (no group or other
// write permission), following links to it.
bool IsUsersUnsharedFolder(const std::string& folder);

enum class WorkingFilesCheck {
    Ready,          // the folder and both names may be written
    FolderNotSafe,  // the data folder is a link, not the user's, or open to others (not 0700)
    FileNotSafe,    // a working name holds a link, a FIFO, a device, a folder or a stranger's file
};

struct PreparedWorkingFiles {
    WorkingFilesCheck check = WorkingFilesCheck::Ready;
    std::string directory;    // ending in "/"
    std::string refusedPath;  // the folder or file that was refused
};

// For GO: the folder of GetWorkingFilesDirectory, made (mode 0700, with its parents) when it is
// the data folder and missing, and checked with the two working files `ansName`, `bmpName`.
// A folder that cannot be made is Ready: the write then fails and says so.
PreparedWorkingFiles PrepareWorkingFiles(const char* ansName, const char* bmpName);

// The checks of PrepareWorkingFiles for a given data folder: when `folder` is missing it is made
// with mode 0700; then it must be a real folder (not a link) of the user's with mode 0700.
bool PrepareDataFolder(const std::string& folder);

// Whether a working file may be written at `path`: nothing is there, or a regular file of the
// user's own (which the new file then replaces, keeping its mode). Links are not followed.
bool MayWriteWorkingFile(const std::string& path);

}  // namespace glyphoria

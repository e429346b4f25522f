// Checks made before converting, so that no output overwrites the picture or the other output.
// Files are compared by identity (device and inode, through links), not by spelling; a file that
// does not exist yet is identified by its directory's identity and its name.
#pragma once

#include <string>

// A one-line reason when an output (empty: not written) is the picture itself or both outputs
// are the same file; empty when the targets are fine. Device nodes such as a null device may be
// shared by both outputs.
std::string CheckOutputTargets(const std::string& picturePath, const std::string& ansPath,
                               const std::string& bmpPath);

// Checks made before converting, so that no output overwrites a picture or the other output.
// Files are compared by identity (device and inode, through links), not by spelling.
#pragma once

#include <string>
#include <vector>

namespace glyphoria {

// One file a conversion would write, and what it holds ("text file", "picture file").
struct OutputFile {
    std::string path;
    const char* role;
};

// A one-line reason naming both paths when an output is one of the pictures (read or still to be
// read); empty when none is. An output that does not exist yet cannot be a picture.
std::string CheckOutputsSparePictures(const std::vector<std::string>& picturePaths,
                                      const std::vector<OutputFile>& outputs);

// "PATH: reason" for the first output that cannot be written as it stands: a folder, or a file
// (at the end of its links) in a folder that does not exist; empty when none is. Checked before
// converting, so that such a run fails at once; the write itself refuses whatever else fails.
std::string CheckOutputsWritable(const std::vector<OutputFile>& outputs);

// An output named by the option that sets it; an empty path is not written.
struct NamedOutput {
    const char* option;
    std::string path;
};

// A one-line reason when two outputs are the same file, existing or not; empty otherwise. The
// path "-" stands for standard output, compared with the others by what it is (so that
// /dev/stdout, /proc/self/fd/1 or the file it was sent to are the same file). Character devices
// such as a null device or a terminal may be shared by several outputs.
std::string CheckOutputsDiffer(const std::vector<NamedOutput>& outputs);

}  // namespace glyphoria

// Opening a file for reading only when it is a regular file, without ever blocking. A FIFO, a
// device, a socket or a directory named as an input is refused at once, instead of waiting for a
// writer that never comes or reading without end.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace glyphoria {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
// A file opened with stdio, closed when the handle goes.
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// The file opened for binary reading, or null with errno set: the open's own error, EISDIR for a
// directory, EINVAL for anything else that is not a regular file.
FileHandle OpenRegularFile(const std::string& path);

}  // namespace glyphoria

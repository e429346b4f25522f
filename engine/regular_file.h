// Opening a file for reading only when it is a regular file, without ever blocking. A FIFO, a
// device, a socket or a directory named as an input is refused at once, instead of waiting for a
// writer that never comes or reading without end.
#pragma once

#include <cstdio>
#include <string>

// The file opened for binary reading, owned by the caller (fclose), or null with errno set:
// the open's own error, EISDIR for a directory, EINVAL for anything else that is not a regular
// file.
std::FILE* OpenRegularFile(const std::string& path);

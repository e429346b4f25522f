// A copy that keeps what the user had at the destination.
//
// Stand-in for the engine's writer policy until it offers the same copy: the destination is
// written through symbolic links (the file a link points to is replaced, the link stays);
// a device or FIFO is written in place; a regular file is replaced by a temporary file in the
// same folder renamed over it, with the old file's mode (and owner where permitted), so a failed
// copy leaves the previous file whole. A new file gets mode 0666 minus the umask.
#pragma once

#include <string>

// False on any failure; the destination then holds what it held before (a device or FIFO may
// have taken part of the bytes).
bool CopyFileAtomically(const std::string& from, const std::string& to);

// Helpers for gathering writes and scattering reads (writev, preadv) that may move fewer bytes
// than they were given.
#pragma once

#include <sys/uio.h>

#include <cstddef>
#include <vector>

// Marks `bytes` more bytes as moved, starting at piece `first`: whole pieces are passed over and a
// piece moved in part is shortened to its rest. Returns the first piece not yet complete.
inline std::size_t SkipMovedBytes(std::vector<iovec>& pieces, std::size_t first,
                                  std::size_t bytes) {
    for (; first < pieces.size() && bytes >= pieces[first].iov_len; ++first) {
        bytes -= pieces[first].iov_len;
    }
    if (bytes > 0) {
        pieces[first].iov_base = static_cast<char*>(pieces[first].iov_base) + bytes;
        pieces[first].iov_len -= bytes;
    }
    return first;
}

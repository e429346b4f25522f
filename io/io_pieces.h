// Helpers for gathering writes and scattering reads (writev, preadv) that may move fewer bytes
// than they were given.
#pragma once

#include <sys/uio.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <vector>

namespace glyphoria {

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

// Moves every piece with `move(pieces, count)`, a writev or preadv bound to its file, in calls of
// at most IOV_MAX pieces, resuming after a short move and retrying after EINTR; empty pieces are
// passed over. Returns 0 when everything moved, else the failed call's errno, or EIO for a call
// that moved nothing (the file ended, or took no more).
template <class Move>
int MoveAllPieces(std::vector<iovec>& pieces, Move move) {
    std::size_t first = SkipMovedBytes(pieces, 0, 0);
    while (first < pieces.size()) {
        const int batch = static_cast<int>(std::min<std::size_t>(pieces.size() - first, IOV_MAX));
        const ssize_t moved = move(&pieces[first], batch);
        if (moved < 0 && errno == EINTR) continue;
        if (moved < 0) return errno;
        if (moved == 0) return EIO;
        first = SkipMovedBytes(pieces, first, static_cast<std::size_t>(moved));
    }
    return 0;
}

}  // namespace glyphoria

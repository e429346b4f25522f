/*
 * Generates a reproducible byte stream and writes it to a descriptor in blocks, resuming after
 * short or interrupted writes.
 */
#include "tests/support/stream_feeder.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <vector>

namespace glyphoria {

std::uint8_t PatternByte(std::size_t offset) {
    // The product alone repeats every 256 bytes, which would make 64 KiB blocks identical; the
    // quotient shifts later ones. Offset 0 gives 0, offset 65536 gives 1.
    return static_cast<std::uint8_t>(offset * 7 + offset / 65521);
}

void FeedPattern(int fd, std::size_t count) {
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    std::vector<std::uint8_t> block(1 << 16);
    std::size_t sent = 0;
    while (sent < count) {
        const std::size_t size = std::min(block.size(), count - sent);
        for (std::size_t i = 0; i < size; ++i) block[i] = PatternByte(sent + i);
        const ssize_t written = ::write(fd, block.data(), size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) break;  // EPIPE: the reader has what it wanted
        sent += static_cast<std::size_t>(written);
    }
    ::close(fd);
}

}  // namespace glyphoria

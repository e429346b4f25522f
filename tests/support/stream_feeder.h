// A stream fed by a test: pattern bytes whose blocks can be told apart, written into a pipe until
// a count or until the reader has gone.
#pragma once

#include <cstddef>
#include <cstdint>

namespace glyphoria {

// As a count for FeedPattern: until the reader has gone.
inline constexpr std::size_t kEndless = SIZE_MAX;

// The byte at `offset` of every fed stream.
std::uint8_t PatternByte(std::size_t offset);

// Writes `count` pattern bytes (kEndless: until the reader has gone) into `fd`, then closes it.
// SIGPIPE is blocked on the calling thread, so a reader that has gone shows as EPIPE.
void FeedPattern(int fd, std::size_t count);

}  // namespace glyphoria

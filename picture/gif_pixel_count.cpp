/*
 * Walks a GIF frame's LZW codes and adds up the lengths of the strings they stand for. CodeReader
 * joins the sub-blocks into one bit stream; GifPixelCount grows its table in step with a
 * decoder's, because the width of the next code depends on it. An end code, broken data or missing
 * bytes stop the walk, and the count so far is returned.
 */
#include "picture/gif_pixel_count.h"

#include <array>

namespace glyphoria {

namespace {

constexpr int kMaxCodeBits = 12;
constexpr int kTableSize = 1 << kMaxCodeBits;

// The codes of a frame's data, read least significant bit first across its sub-blocks.
class CodeReader {
  public:
    CodeReader(const ByteReader& file, std::size_t firstBlock) : m_file(file), m_at(firstBlock) {}

    // The next code of `bits` bits; -1 when the data ends first.
    int Next(int bits) {
        // At most 11 bits are left when a byte is added, so m_bits holds no more than 19.
        while (m_bitCount < bits) {
            if (m_blockLeft == 0 && !StartBlock()) return -1;
            m_bits |= m_file.U8(m_at++) << m_bitCount;
            m_bitCount += 8;
            --m_blockLeft;
        }
        const int code = static_cast<int>(m_bits & ((1u << bits) - 1));
        m_bits >>= bits;
        m_bitCount -= bits;
        return code;
    }

  private:
    bool StartBlock() {
        if (!m_file.Has(m_at, 1)) return false;
        m_blockLeft = m_file.U8(m_at++);
        return m_blockLeft > 0 && m_file.Has(m_at, m_blockLeft);
    }

    const ByteReader& m_file;
    std::size_t m_at;
    std::size_t m_blockLeft = 0;
    std::uint32_t m_bits = 0;
    int m_bitCount = 0;
};

}  // namespace

std::uint64_t GifPixelCount(const ByteReader& file, std::size_t firstBlock, int minCodeSize,
                            std::uint64_t needed) {
    if (minCodeSize < 1 || minCodeSize > kMaxCodeBits - 1) return 0;
    const int clear = 1 << minCodeSize, end = clear + 1;
    std::array<std::uint32_t, kTableSize> lengths{};
    const auto length = [&](int code) { return code < clear ? 1u : lengths[code]; };
    CodeReader codes(file, firstBlock);
    int bits = minCodeSize + 1, next = end + 1, previous = -1;
    std::uint64_t count = 0;
    while (count < needed) {
        const int code = codes.Next(bits);
        if (code < 0 || code == end) break;
        if (code == clear) {
            bits = minCodeSize + 1;
            next = end + 1;
            previous = -1;
            continue;
        }
        const bool known = code < clear || (code > end && code < next);
        if (!known && (code != next || previous < 0)) break;  // broken data
        // A new entry: the previous string and the first pixel of this one.
        if (previous >= 0 && next < kTableSize) lengths[next++] = length(previous) + 1;
        count += length(code);
        previous = code;
        if (next == 1 << bits && bits < kMaxCodeBits) ++bits;
    }
    return count;
}

}  // namespace glyphoria

// Reading numbers at offsets of an untrusted byte block: every read is checked with Has first.
#pragma once

#include <cstddef>
#include <cstdint>

namespace glyphoria {

struct ByteReader {
    const std::uint8_t* data;
    std::size_t size;
    bool bigEndian;

    // True when `length` bytes from `at` lie inside the block.
    bool Has(std::size_t at, std::size_t length) const { return at <= size && length <= size - at; }
    std::uint32_t U8(std::size_t at) const { return data[at]; }
    std::uint32_t U16(std::size_t at) const {
        return bigEndian ? data[at] << 8 | data[at + 1] : data[at] | data[at + 1] << 8;
    }
    std::uint32_t U24(std::size_t at) const {
        return bigEndian ? U16(at) << 8 | data[at + 2] : U16(at) | data[at + 2] << 16;
    }
    std::uint32_t U32(std::size_t at) const {
        return bigEndian ? U16(at) << 16 | U16(at + 2) : U16(at) | U16(at + 2) << 16;
    }
};

}  // namespace glyphoria

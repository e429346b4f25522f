// Little-endian 16- and 32-bit fields, as BMP headers store them. Reads and writes go byte by
// byte, so any address will do and the host's own byte order does not matter.
#pragma once

#include <cstdint>

namespace glyphoria {

inline std::uint32_t ReadLe16(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8;
}

inline std::uint32_t ReadLe32(const std::uint8_t* at) {
    return ReadLe16(at) | ReadLe16(at + 2) << 16;
}

inline void WriteLe16(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

inline void WriteLe32(std::uint8_t* at, std::uint32_t value) {
    WriteLe16(at, value);
    WriteLe16(at + 2, value >> 16);
}

}  // namespace glyphoria

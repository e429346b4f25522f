// The input of the settings fuzzer: conversion settings and a picture drawn from bytes, laid out
// so that every 32-bit offset, every double (NaN, infinities, negative, subnormal) and the
// rates a user types (hundredths from 0 to 655.35) are all a few mutations away.
//
// Layout, little-endian:
//   0..3   dx, 4..7 dy (whole 32-bit range)
//   8..16  x-rate: a kind byte and 8 payload bytes; 17..25 y-rate, the same
//   26..27 source width, taken modulo 800, plus 1;  28..29 source height, modulo 600, plus 1
//   30..31 enabled colours, bit k for palette entry k
//   32..   pixel bytes, repeated over the picture (none: a fixed pattern)
// Rate kinds (kind byte modulo 4): 0 the payload as a double; 1 its first two bytes as
// hundredths; 2 the same, negative; 3 an entry of kSpecialRates picked by the first byte.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace glyphoria {

constexpr std::size_t kSettingsHeaderSize = 32;

constexpr std::array<double, 16> kSpecialRates = {
    0.0,
    -0.0,
    1.0,
    100.0,
    100.01,
    1e-300,
    1e300,
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::denorm_min(),
    std::numeric_limits<double>::max(),
    0.5,
    1.0 / 14,
    14.0,
    -1.0,
};

struct SettingsInput {
    int dx = 0;
    int dy = 0;
    double xRate = 1.0;
    double yRate = 1.0;
    int width = 1;
    int height = 1;
    std::uint16_t colours = 0;
    const std::uint8_t* pixels = nullptr;
    std::size_t pixelCount = 0;  // bytes at `pixels`
};

namespace settings_input_detail {

inline std::uint32_t Le(const std::uint8_t* at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | at[i];
    return value;
}

inline double Rate(const std::uint8_t* at) {
    const std::uint8_t* payload = at + 1;
    switch (at[0] % 4) {
        case 0: {
            double raw = 0;
            std::memcpy(&raw, payload, sizeof raw);
            return raw;
        }
        case 1:
            return Le(payload, 2) / 100.0;
        case 2:
            return -(Le(payload, 2) / 100.0);
        default:
            return kSpecialRates[payload[0] % kSpecialRates.size()];
    }
}

inline void PutLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
}

inline void PutRawRate(std::string& out, double rate) {
    out += '\0';  // kind 0: the payload as a double
    char payload[sizeof rate];
    std::memcpy(payload, &rate, sizeof rate);
    out.append(payload, sizeof payload);
}

}  // namespace settings_input_detail

// Reads the settings; false when the input is shorter than the header.
inline bool DecodeSettings(const std::uint8_t* data, std::size_t size, SettingsInput& input) {
    using namespace settings_input_detail;
    if (size < kSettingsHeaderSize) return false;
    input.dx = static_cast<std::int32_t>(Le(data, 4));
    input.dy = static_cast<std::int32_t>(Le(data + 4, 4));
    input.xRate = Rate(data + 8);
    input.yRate = Rate(data + 17);
    input.width = static_cast<int>(Le(data + 26, 2) % 800) + 1;
    input.height = static_cast<int>(Le(data + 28, 2) % 600) + 1;
    input.colours = static_cast<std::uint16_t>(Le(data + 30, 2));
    input.pixels = data + kSettingsHeaderSize;
    input.pixelCount = size - kSettingsHeaderSize;
    return true;
}

// The bytes of an input with these settings and raw rates (for the seed corpus).
inline std::string EncodeSettings(int dx, int dy, double xRate, double yRate, int width, int height,
                                  std::uint16_t colours, const std::string& pixels) {
    using namespace settings_input_detail;
    std::string out;
    PutLe(out, static_cast<std::uint32_t>(dx), 4);
    PutLe(out, static_cast<std::uint32_t>(dy), 4);
    PutRawRate(out, xRate);
    PutRawRate(out, yRate);
    PutLe(out, static_cast<std::uint32_t>(width - 1), 2);
    PutLe(out, static_cast<std::uint32_t>(height - 1), 2);
    PutLe(out, colours, 2);
    return out + pixels;
}

}  // namespace glyphoria

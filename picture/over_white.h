// Transparent pixels laid over a background: white, the colour of an empty page, unless the
// caller chose another (PictureLimits::background).
#pragma once

#include <array>
#include <cstdint>

namespace glyphoria {

// Turns `width` red, green, blue, alpha pixels (alpha not premultiplied) into red, green, blue
// over `background` (red, green, blue).
inline void LayOver(const std::array<std::uint8_t, 3>& background, const std::uint8_t* rgba,
                    std::uint8_t* rgb, int width) {
    for (int x = 0; x < width; ++x, rgba += 4) {
        const unsigned alpha = rgba[3];
        for (std::size_t channel = 0; channel < 3; ++channel) {
            const unsigned under = background[channel];
            *rgb++ = static_cast<std::uint8_t>(
                (rgba[channel] * alpha + under * (255 - alpha) + 127) / 255);
        }
    }
}

}  // namespace glyphoria

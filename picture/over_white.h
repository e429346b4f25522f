// Transparent pixels laid over white, the colour of an empty page.
#pragma once

#include <cstdint>

// Turns `width` red, green, blue, alpha pixels (alpha not premultiplied) into red, green, blue.
inline void LayOverWhite(const std::uint8_t* rgba, std::uint8_t* rgb, int width) {
    for (int x = 0; x < width; ++x, rgba += 4) {
        const unsigned alpha = rgba[3];
        for (int channel = 0; channel < 3; ++channel) {
            *rgb++ = static_cast<std::uint8_t>((rgba[channel] * alpha + 255 * (255 - alpha) + 127) /
                                               255);
        }
    }
}

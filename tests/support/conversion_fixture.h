// Helpers for conversion tests: paint the scaled raster, enable colours, run one band.
#pragma once

#include <cstring>
#include <initializer_list>
#include <string>

#include "engine/converter.h"
#include "res/font_block.h"

namespace glyphoria {

// Paints a rectangle of the converter's scaled picture, which is made the desktop program's
// 800 x 600 first if it is smaller.
inline void FillScaled(CConverter& converter, int x0, int y0, int width, int height, std::uint8_t b,
                       std::uint8_t g, std::uint8_t r) {
    PixelRaster& scaled = converter.m_scaledRaster;
    if (scaled.Width() < kRasterWidth) scaled.Resize(kRasterWidth, kRasterHeight);
    for (int y = y0; y < y0 + height; ++y) {
        for (int x = x0; x < x0 + width; ++x) {
            std::uint8_t* p = scaled.Pixel(y, x);
            p[0] = b;
            p[1] = g;
            p[2] = r;
        }
    }
}

inline void FillScaledWithPalette(CConverter& converter, int x0, int y0, int width, int height,
                                  int index) {
    const auto& c = g_palette[index];
    FillScaled(converter, x0, y0, width, height, c[0], c[1], c[2]);
}

// The `count` most common Chinese characters (GB2312's first level, in order), as GBK: enough of
// them make a character set large enough for row tables.
inline std::string CommonChineseCharacters(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += static_cast<char>(0xB0 + i / 94);
        text += static_cast<char>(0xA1 + i % 94);
    }
    return text;
}

// A converter initialised with the built-in font block, the given colours and character set.
inline void Prepare(CConverter& converter, std::initializer_list<int> colors, const char* charset) {
    if (converter.m_font == nullptr) converter.Initialize(BuiltInFontBlock());
    int enabled[16] = {};
    for (int c : colors) enabled[c] = 1;
    converter.SetSettings(1.0, 1.0, 0, 0, enabled);
    converter.ParseCharset(charset);
}

}  // namespace glyphoria

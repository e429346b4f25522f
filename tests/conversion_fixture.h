// Helpers for conversion tests: paint the scaled raster, enable colours, run one band.
#pragma once

#include <cstring>
#include <initializer_list>

#include "engine/converter.h"
#include "res/font_block.h"

inline void FillScaled(int x0, int y0, int width, int height, std::uint8_t b, std::uint8_t g,
                       std::uint8_t r) {
    for (int y = y0; y < y0 + height; ++y) {
        for (int x = x0; x < x0 + width; ++x) {
            std::uint8_t* p = g_scaledRaster.Pixel(y, x);
            p[0] = b;
            p[1] = g;
            p[2] = r;
        }
    }
}

inline void FillScaledWithPalette(int x0, int y0, int width, int height, int index) {
    const auto& c = g_palette[index];
    FillScaled(x0, y0, width, height, c[0], c[1], c[2]);
}

// A converter initialised with the built-in font block, the given colours and character set.
inline void Prepare(CConverter& converter, std::initializer_list<int> colors, const char* charset) {
    if (converter.m_font == nullptr) converter.Initialize(BuiltInFontBlock());
    int enabled[16] = {};
    for (int c : colors) enabled[c] = 1;
    converter.SetSettings(1.0, 1.0, 0, 0, enabled);
    converter.ParseCharset(charset);
}

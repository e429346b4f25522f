// Fixed-size picture buffers and the 16-colour text-mode palette.
//
// A PixelRaster is 600 rows of 800 pixels, 3 bytes per pixel (blue, green, red), rows 2400 bytes
// apart, row 0 at the top. A picture lives in its top-left corner; its size is held by the owner
// (the size members of CConverter). Nothing is ever allocated, resized or cleared: bytes outside
// the current picture keep whatever an earlier, larger picture left there.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr int kRasterWidth = 800;
constexpr int kRasterHeight = 600;
constexpr int kRasterRowBytes = kRasterWidth * 3;
constexpr std::size_t kRasterBytes = static_cast<std::size_t>(kRasterRowBytes) * kRasterHeight;

struct PixelRaster {
    std::array<std::uint8_t, kRasterBytes> bytes{};

    std::uint8_t* Row(int r) {
        return bytes.data() + static_cast<std::size_t>(r) * kRasterRowBytes;
    }
    const std::uint8_t* Row(int r) const {
        return bytes.data() + static_cast<std::size_t>(r) * kRasterRowBytes;
    }
    std::uint8_t* Pixel(int r, int c) { return Row(r) + static_cast<std::size_t>(c) * 3; }
    const std::uint8_t* Pixel(int r, int c) const {
        return Row(r) + static_cast<std::size_t>(c) * 3;
    }
};

// What a picture read may leave in its target raster when the file fails it after every check
// passed (it shrank while being read): the raster exactly as it was, which costs a copy of the
// picture through a buffer of the reader's own, or partly overwritten rows, read straight into
// the raster. The second is for callers with nothing in the raster to keep.
enum class OnReadFailure { KeepRaster, RasterMayChange };

extern PixelRaster g_srcRaster;     // the loaded picture
extern PixelRaster g_scaledRaster;  // the scaled and offset picture
extern PixelRaster g_artRaster;     // the rendered character picture

// Index 0..7: text-mode colours 0..7; index 8 + n: bright colour n. Stored blue, green, red.
using PaletteEntry = std::array<std::uint8_t, 3>;
extern const std::array<PaletteEntry, 16> g_palette;

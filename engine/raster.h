// Picture buffers (and, through palette.h, the 16-colour text-mode palette).
//
// A PixelRaster holds `height` rows of `width` pixels, 3 bytes per pixel (blue, green, red), rows
// 3 x width bytes apart, row 0 at the top. A picture lives in its top-left corner; its size is
// held by the owner (the size members of CConverter). A raster starts at the desktop program's
// 800 x 600 unless given a size; Resize makes room for another size and leaves the bytes
// unspecified (raster_memory.h), so every user writes the pixels it later reads.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/palette.h"
#include "engine/raster_memory.h"

namespace glyphoria {

constexpr int kRasterWidth = 800;
constexpr int kRasterHeight = 600;
constexpr int kRasterRowBytes = kRasterWidth * 3;
constexpr std::size_t kRasterBytes = static_cast<std::size_t>(kRasterRowBytes) * kRasterHeight;

struct PixelRaster {
    PixelRaster() : PixelRaster(kRasterWidth, kRasterHeight) {}
    PixelRaster(int width, int height) { Resize(width, height); }

    // Room for width x height pixels (negative sizes count as 0). Reuses the memory it has when
    // that is enough; throws std::bad_alloc when more cannot be had, leaving the raster as it was.
    void Resize(int width, int height);
    // Keeps the top-left width x height pixels (at most the current size) as a raster of that
    // size, in the memory it has.
    void Crop(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    std::size_t RowBytes() const { return static_cast<std::size_t>(m_width) * 3; }

    std::uint8_t* Row(int r) { return bytes.data() + static_cast<std::size_t>(r) * RowBytes(); }
    const std::uint8_t* Row(int r) const {
        return bytes.data() + static_cast<std::size_t>(r) * RowBytes();
    }
    std::uint8_t* Pixel(int r, int c) { return Row(r) + static_cast<std::size_t>(c) * 3; }
    const std::uint8_t* Pixel(int r, int c) const {
        return Row(r) + static_cast<std::size_t>(c) * 3;
    }

    using Bytes = std::vector<std::uint8_t, RasterAllocator<std::uint8_t>>;
    Bytes bytes;  // Height() rows of RowBytes()

  private:
    int m_width = 0;
    int m_height = 0;
};

// What a picture read may leave in its target raster when the file fails it after every check
// passed (it shrank while being read): the raster exactly as it was, which costs a copy of the
// picture through a buffer of the reader's own, or partly overwritten rows, read straight into
// the raster. The second is for callers with nothing in the raster to keep.
enum class OnReadFailure { KeepRaster, RasterMayChange };

}  // namespace glyphoria

// Writes the top-left width x height rectangle of a raster as an uncompressed 24-bit BMP file,
// rows bottom-up, each padded with zeros to a multiple of 4 bytes. A width or height of 0 gives
// the two headers alone (bfSize 54) with both sizes as given; negative sizes are written as 0.
// The file is written through AtomicFileWriter: the previous file survives any failure.
#pragma once

#include <cstdint>
#include <string>

#include "engine/atomic_file.h"
#include "engine/raster.h"

constexpr int kBmpHeadersSize = 54;

// Row length of a 24-bit BMP file: 3 bytes per pixel, rounded up to a multiple of 4.
inline int BmpRowLength24(int width) {
    return (3 * width + 3) / 4 * 4;
}

bool WriteBmp(const std::string& path, int width, int height, const PixelRaster& raster,
              int rowPixels);

// Writes the 14-byte file header, then the 40-byte info header.
void WriteBmpHeaders(AtomicFileWriter& file, int width, int height);

// Writes the top-left width x height rectangle of a raster as an uncompressed 24-bit BMP file,
// rows bottom-up, each padded with zeros to a multiple of 4 bytes. A width or height of 0 gives
// the two headers alone (bfSize 54) with both sizes as given; negative sizes are written as 0.
// The file is written through AtomicFileWriter: the previous file survives any failure.
#pragma once

#include <sys/uio.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/raster.h"
#include "io/refusal.h"

namespace glyphoria {

constexpr int kBmpHeadersSize = 54;

// Row length of a 24-bit BMP file: 3 bytes per pixel, rounded up to a multiple of 4.
inline int BmpRowLength24(int width) {
    return (3 * width + 3) / 4 * 4;
}

// The refusal, naming `path` and the system's error, when the file cannot be written.
Refusal WriteBmp(const std::string& path, int width, int height, const PixelRaster& raster,
                 int rowPixels);

// The 14-byte file header followed by the 40-byte info header of a width x height picture.
std::array<std::uint8_t, kBmpHeadersSize> BmpHeaders(int width, int height);

// The bytes WriteBmp writes, as pieces in file order that point into the raster (no copy is
// made): the headers, then every row bottom-up with its padding. The raster must outlive it.
class BmpFileImage {
  public:
    BmpFileImage(int width, int height, const PixelRaster& raster, int rowPixels);
    BmpFileImage(const BmpFileImage&) = delete;
    BmpFileImage& operator=(const BmpFileImage&) = delete;

    const std::vector<iovec>& Pieces() const { return m_pieces; }
    // The whole file as one string.
    std::string Bytes() const;

  private:
    std::array<std::uint8_t, kBmpHeadersSize> m_headers{};
    std::vector<iovec> m_pieces;
};

}  // namespace glyphoria

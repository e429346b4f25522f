#include "engine/bmp_writer.h"

#include <sys/uio.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/byte_order.h"
#include "io/atomic_file.h"

namespace glyphoria {

std::array<std::uint8_t, kBmpHeadersSize> BmpHeaders(int width, int height) {
    const std::uint32_t pixelBytes =
        static_cast<std::uint32_t>(BmpRowLength24(width)) * static_cast<std::uint32_t>(height);
    std::array<std::uint8_t, kBmpHeadersSize> headers{};
    std::uint8_t* file = headers.data();       // the 14-byte file header
    std::uint8_t* info = headers.data() + 14;  // the 40-byte info header
    WriteLe16(&file[0], 19778);                // "BM"
    WriteLe32(&file[2], kBmpHeadersSize + pixelBytes);
    WriteLe32(&file[10], kBmpHeadersSize);
    WriteLe32(&info[0], 40);
    WriteLe32(&info[4], static_cast<std::uint32_t>(width));
    WriteLe32(&info[8], static_cast<std::uint32_t>(height));
    WriteLe16(&info[12], 1);   // planes
    WriteLe16(&info[14], 24);  // bits per pixel
    return headers;
}

BmpFileImage::BmpFileImage(int width, int height, const PixelRaster& raster, int rowPixels) {
    // A picture without rows or columns keeps its other size in the headers; a negative size
    // (which would mean a top-down picture) is written as 0. Sizes the raster cannot hold give
    // an empty picture rather than bytes from beyond it.
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width > rowPixels || rowPixels > raster.Width() || height > raster.Height()) {
        width = 0;
        height = 0;
    }
    m_headers = BmpHeaders(width, height);
    // The headers, then every row bottom-up straight from the raster with its zero padding.
    static constexpr std::array<std::uint8_t, 3> kPadding{};
    const std::size_t pixelBytes = 3 * static_cast<std::size_t>(width);
    const std::size_t padding = BmpRowLength24(width) - pixelBytes;
    const std::size_t rowStride = static_cast<std::size_t>(rowPixels) * 3;
    m_pieces.reserve(1 + 2 * static_cast<std::size_t>(height));
    m_pieces.push_back({m_headers.data(), m_headers.size()});
    for (int k = 0; k < height && width > 0; ++k) {
        const std::uint8_t* row = raster.bytes.data() + (height - 1 - k) * rowStride;
        m_pieces.push_back({const_cast<std::uint8_t*>(row), pixelBytes});
        if (padding > 0) m_pieces.push_back({const_cast<std::uint8_t*>(kPadding.data()), padding});
    }
}

std::string BmpFileImage::Bytes() const {
    std::size_t size = 0;
    for (const iovec& piece : m_pieces) size += piece.iov_len;
    std::string bytes;
    bytes.reserve(size);
    for (const iovec& piece : m_pieces) {
        bytes.append(static_cast<const char*>(piece.iov_base), piece.iov_len);
    }
    return bytes;
}

Refusal WriteBmp(const std::string& path, int width, int height, const PixelRaster& raster,
                 int rowPixels) {
    AtomicFileWriter file(path);
    if (Refusal opened = file.Open(); !opened.Ok()) return opened;
    // One gathering write: no copy of the picture is made.
    const BmpFileImage image(width, height, raster, rowPixels);
    file.Write(image.Pieces().data(), image.Pieces().size());
    return file.Commit();
}

}  // namespace glyphoria

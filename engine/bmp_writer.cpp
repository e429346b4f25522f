#include "engine/bmp_writer.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/byte_order.h"

void WriteBmpHeaders(AtomicFileWriter& file, int width, int height) {
    const std::uint32_t pixelBytes =
        static_cast<std::uint32_t>(BmpRowLength24(width)) * static_cast<std::uint32_t>(height);
    std::array<std::uint8_t, 14> fileHeader{};
    WriteLe16(&fileHeader[0], 19778);  // "BM"
    WriteLe32(&fileHeader[2], kBmpHeadersSize + pixelBytes);
    WriteLe32(&fileHeader[10], kBmpHeadersSize);
    std::array<std::uint8_t, 40> infoHeader{};
    WriteLe32(&infoHeader[0], 40);
    WriteLe32(&infoHeader[4], static_cast<std::uint32_t>(width));
    WriteLe32(&infoHeader[8], static_cast<std::uint32_t>(height));
    WriteLe16(&infoHeader[12], 1);   // planes
    WriteLe16(&infoHeader[14], 24);  // bits per pixel
    file.Write(fileHeader.data(), fileHeader.size());
    file.Write(infoHeader.data(), infoHeader.size());
}

bool WriteBmp(const std::string& path, int width, int height, const PixelRaster& raster,
              int rowPixels) {
    // A picture without rows or columns keeps its other size in the headers; a negative size
    // (which would mean a top-down picture) is written as 0. Sizes the raster cannot hold give
    // an empty picture rather than bytes from beyond it.
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width > rowPixels || rowPixels > kRasterWidth || height > kRasterHeight) {
        width = 0;
        height = 0;
    }
    AtomicFileWriter file(path);
    if (!file.Open()) return false;
    WriteBmpHeaders(file, width, height);
    if (width == 0) return file.Commit();  // rows of no bytes: nothing follows the headers
    const int rowLength = BmpRowLength24(width);
    // Rows go out in blocks of about 64 KiB: a row at a time costs a system call per 4 KiB, and
    // the whole picture at once would need 1.4 MB of fresh memory.
    const auto rowBytes = static_cast<std::size_t>(rowLength);
    const std::size_t rowsPerBlock = std::max<std::size_t>(1, (std::size_t{64} << 10) / rowBytes);
    std::vector<std::uint8_t> block(rowBytes * rowsPerBlock, 0);  // padding stays zero
    const std::size_t rowStride = static_cast<std::size_t>(rowPixels) * 3;
    for (int k = 0; k < height;) {
        std::size_t filled = 0;
        for (; filled < rowsPerBlock && k < height; ++filled, ++k) {
            const std::uint8_t* source = raster.bytes.data() + (height - 1 - k) * rowStride;
            std::copy(source, source + 3 * width,
                      block.begin() + static_cast<std::ptrdiff_t>(filled * rowBytes));
        }
        file.Write(block.data(), filled * rowBytes);
    }
    return file.Commit();
}

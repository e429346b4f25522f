#include "engine/raster.h"

#include <algorithm>
#include <cstring>

namespace glyphoria {

void PixelRaster::Resize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    const std::size_t size = static_cast<std::size_t>(width) * 3 * static_cast<std::size_t>(height);
    if (size > bytes.capacity()) {
        Bytes larger(size);  // allocated before the old memory goes
        bytes.swap(larger);
    } else {
        bytes.resize(size);
    }
    m_width = width;
    m_height = height;
}

void PixelRaster::Crop(int width, int height) {
    width = std::clamp(width, 0, m_width);
    height = std::clamp(height, 0, m_height);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    // Row r moves to r x rowBytes, never past where it is: rows move down in order.
    for (int r = 1; r < height; ++r) std::memmove(bytes.data() + r * rowBytes, Row(r), rowBytes);
    bytes.resize(rowBytes * static_cast<std::size_t>(height));
    m_width = width;
    m_height = height;
}

}  // namespace glyphoria

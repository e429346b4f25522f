#include "engine/bmp_reader.h"

#include <sys/uio.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "engine/byte_order.h"
#include "engine/converter.h"
#include "io/io_pieces.h"
#include "io/regular_file.h"

namespace glyphoria {

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kMinInfoHeaderSize = 40;
constexpr std::uint16_t kBmpSignature = 19778;  // "BM"

// The 14-byte file header and the first 40 bytes of the info header.
struct RawHeaders {
    std::array<std::uint8_t, kFileHeaderSize + kMinInfoHeaderSize> bytes{};

    std::uint32_t Type() const { return ReadLe16(&bytes[0]); }
    std::uint32_t OffBits() const { return ReadLe32(&bytes[10]); }
    std::uint32_t InfoSize() const { return ReadLe32(&bytes[14]); }
    std::int32_t Width() const { return static_cast<std::int32_t>(ReadLe32(&bytes[18])); }
    std::int32_t Height() const { return static_cast<std::int32_t>(ReadLe32(&bytes[22])); }
    std::uint32_t BitCount() const { return ReadLe16(&bytes[28]); }
    std::uint32_t Compression() const { return ReadLe32(&bytes[30]); }
    std::uint32_t ColorsUsed() const { return ReadLe32(&bytes[46]); }
};

bool ReadRawHeaders(std::FILE* file, RawHeaders& headers) {
    return std::fread(headers.bytes.data(), 1, headers.bytes.size(), file) == headers.bytes.size();
}

bool IsSupportedDepth(std::uint32_t depth) {
    return depth == 1 || depth == 4 || depth == 8 || depth == 24;
}

std::int64_t FileSize(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    return std::ftell(file);
}

// Reads `count` palette entries at `offset`; the remaining entries become black.
bool ReadPalette(std::FILE* file, std::int64_t offset, int count, BmpPalette& palette) {
    std::array<std::uint8_t, 256 * 4> entries{};
    if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) return false;
    const auto bytes = static_cast<std::size_t>(count) * 4;
    if (std::fread(entries.data(), 1, bytes, file) != bytes) return false;
    for (int i = 0; i < 256; ++i) {
        const std::uint8_t* entry = &entries[static_cast<std::size_t>(i) * 4];
        palette[static_cast<std::size_t>(i)] =
            i < count ? std::array<std::uint8_t, 3>{entry[2], entry[1], entry[0]}
                      : std::array<std::uint8_t, 3>{0, 0, 0};
    }
    return true;
}

// How many palette entries the file holds: biClrUsed (0 = the full count for the depth), capped
// by the depth and by the room between the info header and the pixel rows.
int PaletteCount(const RawHeaders& headers, std::int64_t paletteStart) {
    const std::int64_t full = std::int64_t{1} << headers.BitCount();
    std::int64_t count =
        headers.ColorsUsed() == 0 ? full : std::min<std::int64_t>(headers.ColorsUsed(), full);
    const std::int64_t room = (std::int64_t{headers.OffBits()} - paletteStart) / 4;
    return static_cast<int>(std::min(count, room));
}

}  // namespace

bool ProbeBmpSize(const std::string& path, int& width, int& height) {
    FileHandle file(OpenRegularFile(path));
    if (!file) return false;
    RawHeaders headers;
    if (!ReadRawHeaders(file.get(), headers)) return false;
    width = headers.Width();
    height = headers.Height();
    return true;
}

bool IsOwnBmpKind(std::FILE* file) {
    RawHeaders headers;
    if (std::fseek(file, 0, SEEK_SET) != 0 || !ReadRawHeaders(file, headers)) return false;
    const std::int64_t width = headers.Width(), height = headers.Height();
    return headers.Type() == kBmpSignature && headers.Compression() == 0 &&
           headers.InfoSize() >= kMinInfoHeaderSize && IsSupportedDepth(headers.BitCount()) &&
           width >= 1 && width <= kRasterWidth && height != 0 && height >= -kRasterHeight &&
           height <= kRasterHeight;
}

bool ReadBmpHeaders(std::FILE* file, BmpLayout& layout) {
    RawHeaders headers;
    if (!ReadRawHeaders(file, headers)) return false;
    if (headers.Type() != kBmpSignature || headers.Compression() != 0) return false;
    if (headers.InfoSize() < kMinInfoHeaderSize || !IsSupportedDepth(headers.BitCount())) {
        return false;
    }
    const std::int64_t width = headers.Width();
    const std::int64_t signedHeight = headers.Height();
    if (width <= 0 || signedHeight == 0) return false;
    const std::int64_t height = signedHeight < 0 ? -signedHeight : signedHeight;
    // No raster holds more; refusing here also keeps the byte counts below far from overflow,
    // whatever the caller checked before (the file may have changed since).
    if (width > kRasterWidth || height > kRasterHeight) return false;
    const int depth = static_cast<int>(headers.BitCount());
    const std::int64_t paletteStart = kFileHeaderSize + std::int64_t{headers.InfoSize()};
    const std::int64_t pixelStart = headers.OffBits();
    if (pixelStart < paletteStart) return false;  // rows would overlap the headers

    layout.depth = depth;
    layout.width = static_cast<int>(width);
    layout.height = static_cast<int>(height);
    layout.topDown = signedHeight < 0;
    layout.rowLength = (width * depth + 31) / 32 * 4;
    // The last row may lack its padding: many writers stop at its last pixel.
    layout.pixelBytes = layout.rowLength * (height - 1) + (width * depth + 7) / 8;
    layout.pixelStart = pixelStart;

    if (depth <= 8 &&
        !ReadPalette(file, paletteStart, PaletteCount(headers, paletteStart), layout.palette)) {
        return false;
    }
    const std::int64_t fileSize = FileSize(file);
    if (fileSize < 0 || pixelStart + layout.pixelBytes > fileSize) return false;
    return std::fseek(file, static_cast<long>(pixelStart), SEEK_SET) == 0;
}

void DecodeBmpRow(const std::uint8_t* storedRow, std::uint8_t* targetRow, const BmpLayout& layout) {
    const int depth = layout.depth;
    const int width = layout.width;
    if (depth == 24) {
        std::memcpy(targetRow, storedRow, static_cast<std::size_t>(width) * 3);
        return;
    }
    for (int x = 0; x < width; ++x) {
        int index = 0;
        if (depth == 1) {
            index = (storedRow[x / 8] >> (7 - x % 8)) & 1;
        } else if (depth == 4) {
            index = x % 2 == 0 ? storedRow[x / 2] >> 4 : storedRow[x / 2] & 0x0F;
        } else {
            index = storedRow[x];
        }
        const auto& rgb = layout.palette[static_cast<std::size_t>(index)];
        targetRow[3 * x] = rgb[2];
        targetRow[3 * x + 1] = rgb[1];
        targetRow[3 * x + 2] = rgb[0];
    }
}

bool ReadBmp(const std::string& path, int& width, int& height, PixelRaster& target, int rowPixels,
             OnReadFailure onFailure) {
    FileHandle file(OpenRegularFile(path));
    if (!file) return false;
    return ReadBmpStream(file.get(), width, height, target, rowPixels, onFailure);
}

namespace {

// Reads the rows of a 24-bit file straight into the target, each stored row into its place
// (bottom-up files upside down) and the padding into a scrap, with positioned reads of many
// pieces: one system call for a whole picture, no copy. False when the stream has no file
// descriptor (a memory stream) or the file ends early.
bool ReadTrueColourRowsInPlace(std::FILE* file, const BmpLayout& layout, PixelRaster& target,
                               std::size_t targetStride) {
    const int descriptor = fileno(file);
    if (descriptor < 0) return false;
    std::array<std::uint8_t, 3> padding{};
    const auto rowBytes = static_cast<std::size_t>(layout.width) * 3;
    const auto paddingBytes = static_cast<std::size_t>(layout.rowLength) - rowBytes;
    std::vector<iovec> pieces;
    pieces.reserve(2 * static_cast<std::size_t>(layout.height));
    for (int stored = 0; stored < layout.height; ++stored) {
        const int row = layout.topDown ? stored : layout.height - 1 - stored;
        pieces.push_back({target.bytes.data() + row * targetStride, rowBytes});
        // The last row may lack its padding.
        if (paddingBytes > 0 && stored + 1 < layout.height) {
            pieces.push_back({padding.data(), paddingBytes});
        }
    }
    auto offset = static_cast<off_t>(layout.pixelStart);
    return MoveAllPieces(pieces, [descriptor, &offset](const iovec* some, int n) {
               const ssize_t got = preadv(descriptor, some, n, offset);
               if (got > 0) offset += got;
               return got;
           }) == 0;
}

// Reads every stored row into a buffer of this read's own first, then decodes them into the
// target, which stays untouched when the file ends early.
bool ReadRowsThroughBuffer(std::FILE* file, const BmpLayout& layout, PixelRaster& target,
                           std::size_t targetStride) {
    const auto pixelBytes = static_cast<std::size_t>(layout.pixelBytes);
    PixelRaster::Bytes stored;  // not zeroed: the read fills it or fails
    try {
        stored.resize(pixelBytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (std::fread(stored.data(), 1, pixelBytes, file) != pixelBytes) return false;
    for (int row = 0; row < layout.height; ++row) {
        const int shown = layout.topDown ? row : layout.height - 1 - row;
        DecodeBmpRow(stored.data() + row * layout.rowLength,
                     target.bytes.data() + shown * targetStride, layout);
    }
    return true;
}

}  // namespace

bool ReadBmpStream(std::FILE* file, int& width, int& height, PixelRaster& target, int rowPixels,
                   OnReadFailure onFailure) {
    BmpLayout layout;
    if (!ReadBmpHeaders(file, layout)) return false;
    if (rowPixels > target.Width() || layout.width > rowPixels || layout.height > target.Height()) {
        return false;
    }
    const std::size_t targetStride = static_cast<std::size_t>(rowPixels) * 3;
    const bool inPlace =
        onFailure == OnReadFailure::RasterMayChange && layout.depth == 24 && fileno(file) >= 0;
    if (!(inPlace ? ReadTrueColourRowsInPlace(file, layout, target, targetStride)
                  : ReadRowsThroughBuffer(file, layout, target, targetStride))) {
        return false;
    }
    width = layout.width;
    height = layout.height;
    return true;
}

bool CConverter::LoadPicture(const std::string& path) {
    int width = 0, height = 0;
    if (!ProbeBmpSize(path, width, height)) return false;
    const std::int64_t rows = height < 0 ? -std::int64_t{height} : height;
    if (width < 1 || width > kRasterWidth || rows < 1 || rows > kRasterHeight) return false;
    // Read straight into a raster of the picture's size; the object takes it only once the read
    // has succeeded, so a refused or shrinking file leaves the loaded picture as it was. The
    // reader refuses a file that has grown since the probe.
    try {
        PixelRaster picture(width, static_cast<int>(rows));
        int readWidth = 0, readHeight = 0;
        if (!ReadBmp(path, readWidth, readHeight, picture, width, OnReadFailure::RasterMayChange)) {
            return false;
        }
        std::swap(m_srcRaster, picture);
        m_srcWidth = readWidth;
        m_srcHeight = readHeight;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace glyphoria

#include "engine/bmp_reader.h"

#include <sys/uio.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "engine/byte_order.h"
#include "engine/converter.h"
#include "io/bounded_read.h"
#include "io/io_pieces.h"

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

// How many header bytes were read: all of them, or fewer when the file ends first.
std::size_t ReadRawHeaders(std::FILE* file, RawHeaders& headers) {
    return std::fread(headers.bytes.data(), 1, headers.bytes.size(), file);
}

Refusal ShortHeaders(std::size_t read) {
    return {RefusalCode::Damaged,
            "the file ends inside its headers (" + std::to_string(read) + " of " +
                std::to_string(kFileHeaderSize + kMinInfoHeaderSize) + " bytes)"};
}

Refusal InfoHeaderTooShort(std::uint32_t size) {
    return {RefusalCode::Unsupported,
            "an info header of " + std::to_string(size) + " bytes: at least 40 are needed"};
}

Refusal NotBmp() {
    return {RefusalCode::NotAPicture, "not a BMP file: it does not start with \"BM\""};
}

// A file that ends inside the 54 bytes is refused for what its first bytes say when they say
// enough: another kind of file, or a BMP file with a shorter (older) info header.
Refusal ReadCheckedHeaders(std::FILE* file, RawHeaders& headers) {
    const std::size_t read = ReadRawHeaders(file, headers);
    if (read == headers.bytes.size()) return {};
    if (read >= 2 && headers.Type() != kBmpSignature) return NotBmp();
    if (read >= 18 && headers.InfoSize() < kMinInfoHeaderSize) {
        return InfoHeaderTooShort(headers.InfoSize());
    }
    return ShortHeaders(read);
}

bool IsSupportedDepth(std::uint32_t depth) {
    return depth == 1 || depth == 4 || depth == 8 || depth == 24;
}

// The headers' kind: a BMP file, uncompressed, with a full info header and a depth read here.
Refusal CheckKind(const RawHeaders& headers) {
    if (headers.Type() != kBmpSignature) return NotBmp();
    // The header's size first: the fields after a shorter header are something else.
    if (headers.InfoSize() < kMinInfoHeaderSize) return InfoHeaderTooShort(headers.InfoSize());
    if (headers.Compression() != 0) {
        return {RefusalCode::Unsupported, "compression " + std::to_string(headers.Compression()) +
                                              ": only uncompressed BMP files are read here"};
    }
    if (!IsSupportedDepth(headers.BitCount())) {
        return {RefusalCode::Unsupported, std::to_string(headers.BitCount()) +
                                              " bits per pixel: 1, 4, 8 or 24 are read here"};
    }
    return {};
}

std::int64_t FileSize(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    return std::ftell(file);
}

// Reads `count` palette entries at `offset`; the remaining entries become black.
Refusal ReadPalette(std::FILE* file, std::int64_t offset, int count, BmpPalette& palette) {
    std::array<std::uint8_t, 256 * 4> entries{};
    if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) {
        return Refusal::FromErrno({}, errno);
    }
    const auto bytes = static_cast<std::size_t>(count) * 4;
    if (const std::size_t read = std::fread(entries.data(), 1, bytes, file); read != bytes) {
        return {RefusalCode::Damaged, "the palette ends early: " + std::to_string(read / 4) +
                                          " of " + std::to_string(count) + " entries"};
    }
    for (int i = 0; i < 256; ++i) {
        const std::uint8_t* entry = &entries[static_cast<std::size_t>(i) * 4];
        palette[static_cast<std::size_t>(i)] =
            i < count ? std::array<std::uint8_t, 3>{entry[2], entry[1], entry[0]}
                      : std::array<std::uint8_t, 3>{0, 0, 0};
    }
    return {};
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

// The rows must lie inside the file: from the pixel offset, every row up to the last pixel.
Refusal CheckPixelsInFile(std::FILE* file, const BmpLayout& layout) {
    const std::int64_t fileSize = FileSize(file);
    if (fileSize < 0) return Refusal::FromErrno({}, errno);
    if (layout.pixelStart + layout.pixelBytes <= fileSize) return {};
    if (layout.pixelStart >= fileSize) {
        return {RefusalCode::Damaged, "the file (" + std::to_string(fileSize) +
                                          " bytes) ends before its pixel data at offset " +
                                          std::to_string(layout.pixelStart)};
    }
    return {RefusalCode::Damaged,
            "pixel data ends early: " + std::to_string(fileSize - layout.pixelStart) + " of " +
                std::to_string(layout.pixelBytes) + " bytes"};
}

// The layout the checked headers describe, the palette not yet read.
BmpLayout LayoutOf(const RawHeaders& headers) {
    const std::int64_t width = headers.Width();
    const std::int64_t signedHeight = headers.Height();
    const std::int64_t height = signedHeight < 0 ? -signedHeight : signedHeight;
    const int depth = static_cast<int>(headers.BitCount());
    BmpLayout layout;
    layout.depth = depth;
    layout.width = static_cast<int>(width);
    layout.height = static_cast<int>(height);
    layout.topDown = signedHeight < 0;
    layout.rowLength = (width * depth + 31) / 32 * 4;
    // The last row may lack its padding: many writers stop at its last pixel.
    layout.pixelBytes = layout.rowLength * (height - 1) + (width * depth + 7) / 8;
    layout.pixelStart = headers.OffBits();
    return layout;
}

Refusal PixelDataInHeaders(std::int64_t pixelStart, std::int64_t paletteStart) {
    return {RefusalCode::Damaged, "the pixel data offset " + std::to_string(pixelStart) +
                                      " lies inside the headers, which end at " +
                                      std::to_string(paletteStart)};
}

}  // namespace

Refusal CheckBmpSize(std::int64_t width, std::int64_t height) {
    if (width <= 0) return {RefusalCode::Damaged, "a width of " + std::to_string(width)};
    if (height == 0) return {RefusalCode::Damaged, "a height of 0"};
    const std::int64_t rows = height < 0 ? -height : height;
    if (width > kRasterWidth || rows > kRasterHeight) {
        return {RefusalCode::TooLarge, std::to_string(width) + " x " + std::to_string(rows) +
                                           " pixels: larger than 800 x 600"};
    }
    return {};
}

Refusal ProbeBmpSize(const std::string& path, int& width, int& height) {
    BoundedFile file;
    if (Refusal opened = file.Open(path); !opened.Ok()) return opened;
    RawHeaders headers;
    if (Refusal read = ReadCheckedHeaders(file.Stream(), headers); !read.Ok()) {
        return read.At(path);
    }
    width = headers.Width();
    height = headers.Height();
    return {};
}

bool IsOwnBmpKind(std::FILE* file) {
    RawHeaders headers;
    if (std::fseek(file, 0, SEEK_SET) != 0 ||
        ReadRawHeaders(file, headers) != headers.bytes.size()) {
        return false;
    }
    return CheckKind(headers).Ok() && CheckBmpSize(headers.Width(), headers.Height()).Ok();
}

Refusal ReadBmpHeaders(std::FILE* file, BmpLayout& layout) {
    RawHeaders headers;
    if (Refusal read = ReadCheckedHeaders(file, headers); !read.Ok()) return read;
    if (Refusal kind = CheckKind(headers); !kind.Ok()) return kind;
    // No raster holds more; refusing here also keeps the byte counts below far from overflow,
    // whatever the caller checked before (the file may have changed since).
    if (Refusal size = CheckBmpSize(headers.Width(), headers.Height()); !size.Ok()) return size;
    const std::int64_t paletteStart = kFileHeaderSize + std::int64_t{headers.InfoSize()};
    if (headers.OffBits() < paletteStart) {  // rows would overlap the headers
        return PixelDataInHeaders(headers.OffBits(), paletteStart);
    }
    layout = LayoutOf(headers);
    if (layout.depth <= 8) {
        const int count = PaletteCount(headers, paletteStart);
        if (Refusal palette = ReadPalette(file, paletteStart, count, layout.palette);
            !palette.Ok()) {
            return palette;
        }
    }
    if (Refusal inFile = CheckPixelsInFile(file, layout); !inFile.Ok()) return inFile;
    if (std::fseek(file, static_cast<long>(layout.pixelStart), SEEK_SET) != 0) {
        return Refusal::FromErrno({}, errno);
    }
    return {};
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

Refusal ReadBmp(const std::string& path, int& width, int& height, PixelRaster& target,
                int rowPixels, OnReadFailure onFailure) {
    BoundedFile file;
    if (Refusal opened = file.Open(path); !opened.Ok()) return opened;
    return ReadBmpStream(file.Stream(), width, height, target, rowPixels, onFailure).At(path);
}

namespace {

// The rows of a file that passed every check but ended before them while being read: it was cut
// in the meantime.
Refusal CutWhileRead() {
    return {RefusalCode::Damaged, "pixel data ends early: the file was cut while it was read"};
}

// Reads the rows of a 24-bit file straight into the target, each stored row into its place
// (bottom-up files upside down) and the padding into a scrap, with positioned reads of many
// pieces: one system call for a whole picture, no copy.
Refusal ReadTrueColourRowsInPlace(int descriptor, const BmpLayout& layout, PixelRaster& target,
                                  std::size_t targetStride) {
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
    bool ended = false;
    const int error =
        MoveAllPieces(pieces, [descriptor, &offset, &ended](const iovec* some, int n) {
            const ssize_t got = preadv(descriptor, some, n, offset);
            if (got > 0) offset += got;
            ended = got == 0;
            return got;
        });
    if (error == 0) return {};
    return ended ? CutWhileRead() : Refusal::FromErrno({}, error);
}

// Reads every stored row into a buffer of this read's own first, then decodes them into the
// target, which stays untouched when the file ends early.
Refusal ReadRowsThroughBuffer(std::FILE* file, const BmpLayout& layout, PixelRaster& target,
                              std::size_t targetStride) {
    const auto pixelBytes = static_cast<std::size_t>(layout.pixelBytes);
    PixelRaster::Bytes stored;  // not zeroed: the read fills it or fails
    try {
        stored.resize(pixelBytes);
    } catch (const std::bad_alloc&) {
        return {RefusalCode::NoMemory, "not enough memory"};
    }
    if (std::fread(stored.data(), 1, pixelBytes, file) != pixelBytes) {
        return std::ferror(file) != 0 ? Refusal::FromErrno({}, errno) : CutWhileRead();
    }
    for (int row = 0; row < layout.height; ++row) {
        const int shown = layout.topDown ? row : layout.height - 1 - row;
        DecodeBmpRow(stored.data() + row * layout.rowLength,
                     target.bytes.data() + shown * targetStride, layout);
    }
    return {};
}

Refusal ReadRows(std::FILE* file, const BmpLayout& layout, PixelRaster& target, int rowPixels,
                 OnReadFailure onFailure) {
    const std::size_t targetStride = static_cast<std::size_t>(rowPixels) * 3;
    const int descriptor = fileno(file);
    if (onFailure == OnReadFailure::RasterMayChange && layout.depth == 24 && descriptor >= 0) {
        return ReadTrueColourRowsInPlace(descriptor, layout, target, targetStride);
    }
    return ReadRowsThroughBuffer(file, layout, target, targetStride);
}

}  // namespace

Refusal ReadBmpStream(std::FILE* file, int& width, int& height, PixelRaster& target, int rowPixels,
                      OnReadFailure onFailure) {
    BmpLayout layout;
    if (Refusal headers = ReadBmpHeaders(file, layout); !headers.Ok()) return headers;
    if (rowPixels > target.Width() || layout.width > rowPixels || layout.height > target.Height()) {
        return {RefusalCode::TooLarge,
                std::to_string(layout.width) + " x " + std::to_string(layout.height) +
                    " pixels: larger than the raster of " + std::to_string(rowPixels) + " x " +
                    std::to_string(target.Height()) + " it is read into"};
    }
    if (Refusal rows = ReadRows(file, layout, target, rowPixels, onFailure); !rows.Ok()) {
        return rows;
    }
    width = layout.width;
    height = layout.height;
    return {};
}

Refusal ReadBmpPicture(std::FILE* file, PixelRaster& picture, int& width, int& height) {
    BmpLayout layout;
    if (Refusal headers = ReadBmpHeaders(file, layout); !headers.Ok()) return headers;
    try {
        picture.Resize(layout.width, layout.height);
    } catch (const std::bad_alloc&) {
        return {RefusalCode::NoMemory, "not enough memory"};
    }
    if (Refusal rows =
            ReadRows(file, layout, picture, layout.width, OnReadFailure::RasterMayChange);
        !rows.Ok()) {
        return rows;
    }
    width = layout.width;
    height = layout.height;
    return {};
}

Refusal CConverter::LoadPictureChecked(const std::string& path) {
    int width = 0, height = 0;
    if (Refusal probed = ProbeBmpSize(path, width, height); !probed.Ok()) return probed;
    if (Refusal size = CheckBmpSize(width, height); !size.Ok()) return size.At(path);
    const int rows = height < 0 ? -height : height;
    // Read straight into a raster of the picture's size; the object takes it only once the read
    // has succeeded, so a refused or shrinking file leaves the loaded picture as it was. The
    // reader refuses a file that has grown since the probe.
    try {
        PixelRaster picture(width, rows);
        int readWidth = 0, readHeight = 0;
        if (Refusal read = ReadBmp(path, readWidth, readHeight, picture, width,
                                   OnReadFailure::RasterMayChange);
            !read.Ok()) {
            return read;
        }
        std::swap(m_srcRaster, picture);
        m_srcWidth = readWidth;
        m_srcHeight = readHeight;
        return {};
    } catch (const std::bad_alloc&) {
        return {RefusalCode::NoMemory, "not enough memory", path};
    }
}

bool CConverter::LoadPicture(const std::string& path) {
    return LoadPictureChecked(path).Ok();
}

}  // namespace glyphoria

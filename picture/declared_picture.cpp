#include "picture/declared_picture.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "picture/byte_reader.h"
#include "picture/gif_pixel_count.h"
#include "picture/picture_signature.h"

namespace glyphoria {

namespace {

constexpr DeclaredPicture kCut{{}, false, "the headers end early"};

DeclaredPicture Damaged(PictureSize canvas, const char* damage) {
    return {canvas, false, damage};
}

int Side(std::int64_t length) {
    return static_cast<int>(std::clamp<std::int64_t>(length, 0, INT_MAX));
}

PictureSize Canvas(std::int64_t width, std::int64_t height) {
    return {Side(width < 0 ? -width : width), Side(height < 0 ? -height : height)};
}

// --- BMP ---

constexpr std::uint32_t kBmpRle8 = 1, kBmpRle4 = 2;
constexpr std::uint32_t kOs2InfoSize = 12;

// Walks an RLE stream from `at`: whole when it reaches its end-of-picture code, or has ended
// every one of its `rows` lines, before the file ends.
bool RleStreamIsWhole(const ByteReader& file, std::size_t at, std::int64_t rows, bool fourBit) {
    std::int64_t linesEnded = 0;
    while (file.Has(at, 2)) {
        const std::uint32_t count = file.U8(at), code = file.U8(at + 1);
        at += 2;
        if (count > 0) continue;  // a run of one colour
        if (code == 0 && ++linesEnded >= rows) return true;
        if (code == 1) return true;
        if (code == 2) {  // move right and down
            if (file.Has(at, 2)) linesEnded += file.U8(at + 1);
            at += 2;
        } else if (code > 2) {  // `code` pixels stored as they are, padded to 16 bits
            const std::size_t bytes = fourBit ? (code + 1) / 2 : code;
            at += (bytes + 1) / 2 * 2;
        }
    }
    return false;
}

// Uncompressed rows (also with bit fields) from `start`; the last row may lack its padding.
bool BmpRowsAreWhole(const ByteReader& file, std::size_t start, PictureSize canvas, int depth) {
    const std::int64_t rowBits = std::int64_t{canvas.width} * depth;
    const auto rowLength = static_cast<std::uint64_t>((rowBits + 31) / 32 * 4);
    const std::uint64_t lastRow = static_cast<std::uint64_t>((rowBits + 7) / 8);
    if (!file.Has(start, lastRow) || rowLength == 0) return rowBits == 0;
    const std::uint64_t room = file.size - start - lastRow;
    return static_cast<std::uint64_t>(canvas.height - 1) <= room / rowLength;
}

DeclaredPicture ReadBmp(const ByteReader& file) {
    if (!file.Has(0, 30)) return kCut;
    const std::uint32_t pixelStart = file.U32(10);
    const bool os2 = file.U32(14) == kOs2InfoSize;
    if (!os2 && !file.Has(0, 34)) return kCut;
    const DeclaredPicture declared{os2 ? Canvas(file.U16(18), file.U16(20))
                                       : Canvas(static_cast<std::int32_t>(file.U32(18)),
                                                static_cast<std::int32_t>(file.U32(22))),
                                   true};
    const auto depth = static_cast<int>(file.U16(os2 ? 24 : 28));
    const std::uint32_t compression = os2 ? 0 : file.U32(30);
    if (pixelStart >= file.size) {
        return Damaged(declared.canvas, "the pixel data offset lies beyond the end of the file");
    }
    if (compression == kBmpRle8 || compression == kBmpRle4) {
        if (RleStreamIsWhole(file, pixelStart, declared.canvas.height, compression == kBmpRle4)) {
            return declared;
        }
        return Damaged(declared.canvas, "the RLE data ends before its end code");
    }
    if (declared.canvas.height == 0) return declared;
    if (BmpRowsAreWhole(file, pixelStart, declared.canvas, depth)) return declared;
    return Damaged(declared.canvas, "pixel data ends early");
}

// --- PNG ---

std::uint32_t BigEndian32(const std::uint8_t* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
           std::uint32_t{bytes[2]} << 8 | bytes[3];
}

}  // namespace

// Every chunk, from the header chunk to the end chunk, lies whole inside the file; so no chunk
// claims more bytes than the file holds.
DeclaredPicture ReadDeclaredPng(const ReadBytesAt& read, std::uint64_t size) {
    constexpr std::uint64_t kFirstChunk = 8, kChunkFrame = 12;
    const auto has = [size](std::uint64_t at, std::uint64_t length) {
        return at <= size && length <= size - at;
    };
    std::array<std::uint8_t, 8 + 8> header{};  // the header chunk's frame, width and height
    if (!has(kFirstChunk, kChunkFrame + 8) || !read(kFirstChunk, header.data(), header.size()) ||
        std::memcmp(header.data() + 4, "IHDR", 4) != 0) {
        return {{}, false, "the header chunk is missing or cut"};
    }
    const PictureSize canvas =
        Canvas(BigEndian32(header.data() + 8), BigEndian32(header.data() + 12));
    for (std::uint64_t at = kFirstChunk; has(at, kChunkFrame);) {
        std::array<std::uint8_t, 8> frame{};
        if (!read(at, frame.data(), frame.size())) break;
        const std::uint32_t length = BigEndian32(frame.data());
        if (!has(at, kChunkFrame + std::uint64_t{length})) {
            return Damaged(canvas, "a chunk claims more bytes than the file holds");
        }
        if (std::memcmp(frame.data() + 4, "IEND", 4) == 0) return {canvas, true};
        at += kChunkFrame + length;
    }
    return Damaged(canvas, "the data ends before the end chunk");
}

namespace {

DeclaredPicture ReadPng(const ByteReader& file) {
    return ReadDeclaredPng(
        [&file](std::uint64_t offset, std::uint8_t* out, std::size_t length) {
            if (!file.Has(offset, length)) return false;
            std::memcpy(out, file.data + offset, length);
            return true;
        },
        file.size);
}

// Decoders hold a canvas of 8-bit samples in 4 bytes a pixel, of deeper ones in 8.
constexpr int kCanvasBytesPerPixel = 4;
constexpr int kDeepCanvasBytesPerPixel = 8;
// An animation is held as its canvas and the one kept to restore or compose the next frame.
constexpr int kAnimationCanvases = 2;

// --- GIF ---

// The bytes of the colour table a block's `flags` announce.
std::size_t ColourTableBytes(std::uint32_t flags) {
    return (flags & 0x80) != 0 ? std::size_t{3} << ((flags & 7) + 1) : 0;
}

// Skips data sub-blocks from `at` up to and past their empty terminator; false when the file
// ends first.
bool SkipSubBlocks(const ByteReader& file, std::size_t& at) {
    while (file.Has(at, 1)) {
        const std::uint32_t length = file.U8(at);
        at += 1 + length;
        if (length == 0) return true;
    }
    return false;
}

// A frame: its image descriptor and data sub-blocks, from just after its introducer.
struct GifFrame {
    bool present = false;  // the descriptor is there
    bool whole = false;    // and its data decodes to every one of its pixels (when checked)
    std::size_t next = 0;  // where the next block starts; 0 when the data ends first
    PictureSize reach;     // how far right and down the frame reaches on the screen
};

GifFrame ReadGifFrame(const ByteReader& file, std::size_t at, bool checkPixels) {
    constexpr std::size_t kFrameHeader = 9;
    if (!file.Has(at, kFrameHeader)) return {};
    GifFrame frame{true,
                   false,
                   0,
                   {static_cast<int>(file.U16(at) + file.U16(at + 4)),
                    static_cast<int>(file.U16(at + 2) + file.U16(at + 6))}};
    const std::uint64_t pixels = std::uint64_t{file.U16(at + 4)} * file.U16(at + 6);
    const std::size_t codeSize = at + kFrameHeader + ColourTableBytes(file.U8(at + 8));
    if (!file.Has(codeSize, 1)) return frame;
    std::size_t end = codeSize + 1;
    if (!SkipSubBlocks(file, end)) return frame;
    frame.next = end;
    frame.whole =
        !checkPixels ||
        GifPixelCount(file, codeSize + 1, static_cast<int>(file.U8(codeSize)), pixels) >= pixels;
    return frame;
}

// The logical screen, which the decoder allocates whatever the frames' sizes, grown by the
// first frame where that reaches beyond it; whole when every frame up to `wanted` has its data
// blocks and decodes to every one of its pixels. The frames are counted to the trailer (or to
// where the blocks stop making sense), their data skipped.
DeclaredPicture ReadGif(const ByteReader& file, int wanted) {
    constexpr std::uint8_t kExtension = 0x21, kFrame = 0x2C, kTrailer = 0x3B;
    constexpr std::size_t kScreenEnd = 13;
    if (!file.Has(0, kScreenEnd)) return kCut;
    DeclaredPicture declared{
        {static_cast<int>(file.U16(6)), static_cast<int>(file.U16(8))}, true, nullptr, 0};
    std::size_t at = kScreenEnd + ColourTableBytes(file.U8(10));
    while (file.Has(at, 1)) {
        const std::uint32_t block = file.U8(at++);
        if (block == kTrailer) break;
        if (block == kExtension) {
            ++at;  // its label
            if (!SkipSubBlocks(file, at)) break;
            continue;
        }
        const GifFrame frame =
            block == kFrame ? ReadGifFrame(file, at, declared.frames < wanted) : GifFrame{};
        if (!frame.present) break;
        if (++declared.frames == 1) {
            declared.canvas.width = std::max(declared.canvas.width, frame.reach.width);
            declared.canvas.height = std::max(declared.canvas.height, frame.reach.height);
        }
        if (declared.frames <= wanted && !frame.whole) {
            return Damaged(declared.canvas, "a frame's data ends early or is broken");
        }
        if (frame.next == 0) break;
        at = frame.next;
    }
    if (declared.frames == 0) return {declared.canvas, false, "no frame in the file", 0};
    // The decoder keeps a copy of the canvas to restore between the frames of an animation.
    if (declared.frames > 1) declared.bytesPerPixel = kAnimationCanvases * kCanvasBytesPerPixel;
    return declared;
}

// --- WebP ---

// The canvas from the first chunk (extended, lossless or lossy); whole when the file holds
// the container's declared length.
DeclaredPicture ReadWebp(const ByteReader& file) {
    constexpr std::size_t kRiffHeader = 8, kChunk = 12, kChunkData = 20;
    if (!file.Has(0, kChunkData)) return kCut;
    const bool whole = file.Has(kRiffHeader, file.U32(4));
    const char* damage = whole ? nullptr : "the file is shorter than its RIFF header says";
    const std::string_view kind(reinterpret_cast<const char*>(file.data + kChunk), 4);
    PictureSize canvas;
    int bytesPerPixel = 0;
    if (kind == "VP8X" && file.Has(kChunkData + 4, 6)) {
        canvas = Canvas(std::int64_t{file.U24(kChunkData + 4)} + 1,
                        std::int64_t{file.U24(kChunkData + 7)} + 1);
        // An animation: the composed canvas, the frame and the frame decoder's own buffer.
        constexpr std::uint32_t kAnimationFlag = 0x02;
        if ((file.U8(kChunkData) & kAnimationFlag) != 0) {
            bytesPerPixel = (kAnimationCanvases + 1) * kCanvasBytesPerPixel;
        }
    } else if (kind == "VP8L" && file.Has(kChunkData + 1, 4)) {
        const std::uint32_t bits = file.U32(kChunkData + 1);
        canvas = Canvas((bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1);
    } else if (kind == "VP8 " && file.Has(kChunkData + 6, 4)) {
        canvas = Canvas(file.U16(kChunkData + 6) & 0x3FFF, file.U16(kChunkData + 8) & 0x3FFF);
    }
    return {canvas, whole, damage, 1, bytesPerPixel};
}

// --- TIFF ---

constexpr std::uint32_t kImageWidth = 256, kImageLength = 257, kBitsPerSample = 258;
constexpr std::uint32_t kStripOffsets = 273, kSamplesPerPixel = 277, kRowsPerStrip = 278;
constexpr std::uint32_t kStripByteCounts = 279;
constexpr std::uint32_t kTileWidth = 322, kTileLength = 323;
constexpr std::uint32_t kTileOffsets = 324, kTileByteCounts = 325;

std::uint64_t TiffTypeSize(std::uint32_t type) {
    constexpr std::uint8_t kSizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
    return type < std::size(kSizes) ? kSizes[type] : 0;
}

// One directory entry: where its values are and how they read.
struct TiffEntry {
    std::uint32_t tag = 0, type = 0;
    std::uint64_t count = 0;
    std::size_t values = 0;  // offset of the first value (inside the entry when they fit)
    bool whole = false;      // every value lies inside the file

    std::uint32_t Value(const ByteReader& file, std::uint64_t i) const {
        return type == 3 ? file.U16(values + 2 * i) : file.U32(values + 4 * i);
    }
};

TiffEntry ReadTiffEntry(const ByteReader& file, std::size_t at) {
    TiffEntry entry{file.U16(at), file.U16(at + 2), file.U32(at + 4), at + 8, true};
    const std::uint64_t bytes = entry.count * TiffTypeSize(entry.type);
    if (bytes > 4) entry.values = file.U32(at + 8);
    entry.whole = file.Has(entry.values, bytes);
    return entry;
}

// Every strip (or tile) the offsets and byte counts name lies inside the file. Some old writers
// leave the byte counts out (the decoder works them out); then every piece must start inside.
bool TiffPiecesAreWhole(const ByteReader& file, const TiffEntry& offsets, const TiffEntry& counts) {
    const bool counted = counts.count != 0;
    if (counted && offsets.count != counts.count) return false;
    for (std::uint64_t i = 0; i < offsets.count; ++i) {
        if (!file.Has(offsets.Value(file, i), counted ? counts.Value(file, i) : 1)) return false;
    }
    return true;
}

// The tags of the first directory that say what decoding it holds.
struct TiffLayout {
    std::int64_t width = 0, height = 0;
    std::int64_t bitsPerSample = 1, samplesPerPixel = 1;
    std::int64_t rowsPerStrip = 0, tileWidth = 0, tileLength = 0;  // 0 when not given

    // The bytes of the largest strip or tile decoded: the decoder holds one beside the canvas.
    std::int64_t PieceBytes() const {
        const std::int64_t pieceWidth = tileWidth > 0 ? tileWidth : width;
        const std::int64_t pieceRows = tileWidth > 0      ? tileLength
                                       : rowsPerStrip > 0 ? std::min(rowsPerStrip, height)
                                                          : height;
        const double bytes = double(pieceWidth) * double(pieceRows) * double(samplesPerPixel) *
                             double(bitsPerSample) / 8;
        return static_cast<std::int64_t>(std::min(bytes, double(INT64_MAX / 2)));
    }
    int CanvasBytesPerPixel() const {
        return bitsPerSample > 8 ? kDeepCanvasBytesPerPixel : kCanvasBytesPerPixel;
    }
};

void ReadTiffTag(const ByteReader& file, const TiffEntry& entry, TiffLayout& layout) {
    const std::int64_t value = entry.Value(file, 0);
    switch (entry.tag) {
        case kImageWidth:
            layout.width = value;
            break;
        case kImageLength:
            layout.height = value;
            break;
        case kBitsPerSample:
            layout.bitsPerSample = std::max<std::int64_t>(value, 1);
            break;
        case kSamplesPerPixel:
            layout.samplesPerPixel = std::max<std::int64_t>(value, 1);
            break;
        case kRowsPerStrip:
            layout.rowsPerStrip = value;
            break;
        case kTileWidth:
            layout.tileWidth = value;
            break;
        case kTileLength:
            layout.tileLength = value;
            break;
        default:
            break;
    }
}

// The first directory, which is the picture the decoder reads.
DeclaredPicture ReadTiff(const ByteReader& file) {
    const std::size_t directory = file.Has(0, 8) ? file.U32(4) : 0;
    constexpr DeclaredPicture kNoDirectory{{}, false, "the first directory is missing or cut"};
    if (!file.Has(directory, 2) || directory == 0) return kNoDirectory;
    const std::uint32_t entries = file.U16(directory);
    if (!file.Has(directory + 2, std::size_t{entries} * 12)) return kNoDirectory;
    TiffLayout layout;
    TiffEntry offsets, counts;
    bool whole = true;
    for (std::uint32_t i = 0; i < entries; ++i) {
        const TiffEntry entry = ReadTiffEntry(file, directory + 2 + i * 12);
        whole = whole && entry.whole;
        if (!entry.whole || entry.count == 0) continue;
        ReadTiffTag(file, entry, layout);
        if (entry.tag == kStripOffsets || entry.tag == kTileOffsets) offsets = entry;
        if (entry.tag == kStripByteCounts || entry.tag == kTileByteCounts) counts = entry;
    }
    const PictureSize canvas = Canvas(layout.width, layout.height);
    if (!whole) return Damaged(canvas, "a tag's values lie beyond the end of the file");
    if (!TiffPiecesAreWhole(file, offsets, counts)) {
        return Damaged(canvas, "a strip or tile lies beyond the end of the file");
    }
    return {canvas, true, nullptr, 1, layout.CanvasBytesPerPixel(), layout.PieceBytes()};
}

// --- the portable any-maps (PBM, PGM, PPM, in text or binary) ---

bool IsPnmSpace(std::uint32_t byte) {
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r' || byte == '\v' ||
           byte == '\f';
}

// The next decimal number from `at`, past white space and comments; -1 when there is none.
std::int64_t PnmNumber(const ByteReader& file, std::size_t& at) {
    while (file.Has(at, 1) && (IsPnmSpace(file.U8(at)) || file.U8(at) == '#')) {
        if (file.U8(at) == '#') {
            while (file.Has(at, 1) && file.U8(at) != '\n' && file.U8(at) != '\r') ++at;
        } else {
            ++at;
        }
    }
    std::int64_t number = -1;
    while (file.Has(at, 1) && file.U8(at) >= '0' && file.U8(at) <= '9') {
        number = std::min<std::int64_t>((number < 0 ? 0 : number * 10) + (file.U8(at) - '0'),
                                        INT64_MAX / 16);
        ++at;
    }
    return number;
}

// The header's size and depth; of the binary kinds (P4 to P6), whole when the file holds every
// row. The text kinds are left to their decoder, which refuses them cut.
DeclaredPicture ReadPnm(const ByteReader& file) {
    const std::uint32_t kind = file.U8(1) - '0';  // 1 to 6, as PictureKind found
    const bool bitmap = kind == 1 || kind == 4;
    std::size_t at = 2;
    const std::int64_t width = PnmNumber(file, at), height = PnmNumber(file, at);
    const std::int64_t maxValue = bitmap ? 1 : PnmNumber(file, at);
    if (width < 0 || height < 0 || maxValue < 0) return kCut;
    const PictureSize canvas = Canvas(width, height);
    // Samples beyond 8 bits are held in 8 bytes a pixel.
    DeclaredPicture declared{canvas, true};
    if (maxValue > 255) declared.bytesPerPixel = kDeepCanvasBytesPerPixel;
    if (kind < 4) return declared;
    const std::int64_t channels = kind == 6 ? 3 : 1, sampleBytes = maxValue > 255 ? 2 : 1;
    const double rowBytes =
        bitmap ? double((width + 7) / 8) : double(width * channels * sampleBytes);
    const double needed = rowBytes * double(height);
    // One white space byte ends the header.
    if (!file.Has(at, 1) || double(file.size - at - 1) < needed) {
        declared.whole = false;
        declared.damage = "pixel data ends early";
    }
    return declared;
}

}  // namespace

DeclaredPicture ReadDeclaredPicture(const std::uint8_t* bytes, std::size_t size, int frame) {
    const std::string_view kind = PictureKind(bytes, size) ? PictureKind(bytes, size) : "";
    const ByteReader littleEndian{bytes, size, false};
    if (kind == "bmp") return ReadBmp(littleEndian);
    if (kind == "png") return ReadPng({bytes, size, true});
    if (kind == "gif") return ReadGif(littleEndian, frame);
    if (kind == "webp") return ReadWebp(littleEndian);
    if (kind == "tiff") return ReadTiff({bytes, size, bytes[0] == 'M'});
    if (kind == "ppm" && bytes[1] >= '1' && bytes[1] <= '6') return ReadPnm(littleEndian);
    return {};
}

}  // namespace glyphoria

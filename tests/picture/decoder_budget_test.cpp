// Small pictures made to cost far more than their size: endless scans, thousands of segments,
// image data beyond the rows, kinds no decoder here is meant for. Each is refused, or decoded
// within the budget, and the reasons say what happened. Nothing here is timed: the work is
// bounded by counting it (scans, inflated bytes), memory by the decoder's own checks or a
// child's address space.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>  // jpeglib.h needs FILE declared first
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

// clang-format off
#include <jpeglib.h>
// clang-format on
#include <fcntl.h>
#include <zlib.h>

#include "engine/byte_order.h"
#include "picture/declared_picture.h"
#include "picture/picture_loader.h"
#include "picture/png_decoder.h"
#include "picture/qt_decoder_link.h"
#include "tests/support/address_space.h"
#include "tests/support/picture_files.h"
#include "tests/support/test_folder.h"

namespace glyphoria {

namespace {

class LinkedDecoder : public ::testing::Environment {
  public:
    void SetUp() override { SetQtDecoder(&GlyphoriaQtDecode); }
};
const auto* const kLinkedDecoder = ::testing::AddGlobalTestEnvironment(new LinkedDecoder);

// --- JPEG ---

constexpr int kJpegSide = 64;

// A grey kJpegSide-square JPEG that libjpeg writes with the given scans (none: baseline).
std::vector<std::uint8_t> GreyJpeg(const std::vector<jpeg_scan_info>& scans) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = kJpegSide;
    info.image_height = kJpegSide;
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    if (!scans.empty()) {
        info.scan_info = scans.data();
        info.num_scans = static_cast<int>(scans.size());
    }
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(kJpegSide);
    for (int y = 0; y < kJpegSide; ++y) {
        for (int x = 0; x < kJpegSide; ++x) row[x] = static_cast<JSAMPLE>((x * 7 + y * 3) & 255);
        JSAMPROW rows = row.data();
        jpeg_write_scanlines(&info, &rows, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);  // NOLINT(cppcoreguidelines-no-malloc): jpeg_mem_dest's buffer
    jpeg_destroy_compress(&info);
    return bytes;
}

// The DC scan, then each AC coefficient in a scan of its own; with `refined`, each first to
// one bit less and then refined: 64 or 127 scans in a valid progression.
std::vector<jpeg_scan_info> OneScanPerCoefficient(bool refined) {
    std::vector<jpeg_scan_info> scans = {{1, {0}, 0, 0, 0, 0}};
    for (int k = 1; k < DCTSIZE2; ++k) scans.push_back({1, {0}, k, k, 0, refined ? 1 : 0});
    if (refined) {
        for (int k = 1; k < DCTSIZE2; ++k) scans.push_back({1, {0}, k, k, 1, 0});
    }
    return scans;
}

// The DC scan, all AC coefficients to one bit less, then their last bit.
const std::vector<jpeg_scan_info> kRefined = {
    {1, {0}, 0, 0, 0, 0}, {1, {0}, 1, 63, 0, 1}, {1, {0}, 1, 63, 1, 0}};

// The offset of the last marker `code` in a JPEG file.
std::size_t LastMarker(const std::vector<std::uint8_t>& bytes, std::uint8_t code) {
    std::size_t last = 0;
    for (std::size_t at = 2; at + 1 < bytes.size(); ++at) {
        if (bytes[at] == 0xFF && bytes[at + 1] == code) last = at;
    }
    return last;
}

// A progressive JPEG with its last scan repeated `times` more: the repeats add nothing to the
// picture but cost a pass over its coefficients each.
std::vector<std::uint8_t> WithLastScanRepeated(std::vector<std::uint8_t> bytes, int times) {
    const std::size_t scan = LastMarker(bytes, 0xDA);
    const std::size_t end = bytes.size() - 2;  // the end marker
    const std::vector<std::uint8_t> last(bytes.begin() + static_cast<std::ptrdiff_t>(scan),
                                         bytes.begin() + static_cast<std::ptrdiff_t>(end));
    for (int i = 0; i < times; ++i) {
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(end), last.begin(), last.end());
    }
    return bytes;
}

// The baseline JPEG as a 12-bit one declares itself (an extended frame of 12-bit samples).
std::vector<std::uint8_t> As12Bit(std::vector<std::uint8_t> bytes) {
    const std::size_t frame = LastMarker(bytes, 0xC0);
    bytes[frame + 1] = 0xC1;
    bytes[frame + 4] = 12;
    return bytes;
}

// An APP1 segment: "Exif" with the orientation `orientation`, or else filler of `size` bytes.
std::vector<std::uint8_t> App1(int orientation, std::size_t size = 0) {
    // The Exif block: a little-endian TIFF header and one directory of one entry.
    const std::vector<std::uint8_t> exif = {
        'E', 'x',  'i',  'f', 0,
        0,   'I',  'I',  42,  0,
        8,   0,    0,    0,   1,
        0,   0x12, 0x01, 3,   0,
        1,   0,    0,    0,   static_cast<std::uint8_t>(orientation),
        0,   0,    0,    0,   0,
        0,   0};
    const std::size_t dataSize = orientation > 0 ? exif.size() : size;
    const std::size_t length = dataSize + 2;
    std::vector<std::uint8_t> segment(4 + dataSize, 'x');
    segment[0] = 0xFF;
    segment[1] = 0xE1;
    segment[2] = static_cast<std::uint8_t>(length >> 8);
    segment[3] = static_cast<std::uint8_t>(length);
    if (orientation > 0) std::copy(exif.begin(), exif.end(), segment.begin() + 4);
    return segment;
}

// `jpeg` with `segments` inserted after its start marker.
std::vector<std::uint8_t> WithSegments(std::vector<std::uint8_t> jpeg,
                                       const std::vector<std::uint8_t>& segments) {
    jpeg.insert(jpeg.begin() + 2, segments.begin(), segments.end());
    return jpeg;
}

std::string Outcome(const PictureResult& result) {
    if (result.picture) {
        return "loads " + std::to_string(result.picture->Width()) + "x" +
               std::to_string(result.picture->Height());
    }
    return result.refusal.Reason();
}

struct OutcomeCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::string outcome;
};

void ExpectOutcomes(const std::vector<OutcomeCase>& cases, const PictureLimits& limits = {}) {
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Outcome(DecodedBytes(c.bytes, limits)), c.outcome);
    }
}

// Each scan costs a pass over every coefficient: a valid progression of many scans, and the
// repeats of a scan that an endless file is made of, are refused before they are worked through.
TEST(DecoderBudget, JpegScansAreCounted) {
    const std::vector<std::uint8_t> progressive = GreyJpeg(OneScanPerCoefficient(false));
    const std::string side = std::to_string(kJpegSide);
    ExpectOutcomes({
        {"64 scans", progressive, "loads " + side + "x" + side},
        {"127 scans", GreyJpeg(OneScanPerCoefficient(true)), "damaged JPEG: more than 100 scans"},
        // A first scan again only overwrites what it gave: harmless until there are too many.
        {"last scan 3 more times", WithLastScanRepeated(progressive, 3),
         "loads " + side + "x" + side},
        {"last scan 40 more times", WithLastScanRepeated(progressive, 40),
         "damaged JPEG: more than 100 scans"},
        // A refinement again refines bits that are no longer there.
        {"refinement repeated", WithLastScanRepeated(GreyJpeg(kRefined), 1),
         "damaged JPEG: Inconsistent progression sequence for component 0 coefficient 1"},
        {"12-bit", As12Bit(GreyJpeg({})), "12-bit JPEG is not supported"},
    });
}

// The orientation may come in any APP1 segment; however many there are, they are read one at a
// time and none is kept.
TEST(DecoderBudget, JpegSegmentsAreNotKept) {
    std::vector<std::uint8_t> filler;
    for (int i = 0; i < 400; ++i) {
        const std::vector<std::uint8_t> segment = App1(0, 0xFFFD);
        filler.insert(filler.end(), segment.begin(), segment.end());
    }
    std::vector<std::uint8_t> turned = filler;
    const std::vector<std::uint8_t> orientation = App1(6);
    turned.insert(turned.end(), orientation.begin(), orientation.end());
    const std::vector<std::uint8_t> jpeg = WithSegments(GreyJpeg({}), turned);
#ifndef __SANITIZE_ADDRESS__
    // 26 MB of segments decode in a child given 16 MB of address space beyond what it holds
    // (before anything is decoded here, so that no freed memory is at hand).
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!LimitAddressSpaceBeyondNow(std::size_t{16} << 20)) _exit(100);
        _exit(DecodedBytes(jpeg).picture ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
#endif
    const PictureResult decoded = DecodedBytes(jpeg);
    ASSERT_TRUE(decoded.picture) << decoded.refusal.Message();
    EXPECT_EQ(Outcome(decoded), "loads 64x64");
    // Turned a quarter clockwise: the stored top row is now the right column.
    const std::vector<std::uint8_t> stored = RgbOf(*DecodedBytes(GreyJpeg({})).picture);
    const std::vector<std::uint8_t> shown = RgbOf(*decoded.picture);
    EXPECT_EQ(shown[(0 * kJpegSide + kJpegSide - 1) * 3], stored[0]);
    EXPECT_EQ(shown[(1 * kJpegSide + kJpegSide - 1) * 3], stored[3]);
}

// --- PNG ---

void PushBe32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// The signature and header chunk of a `width` x `height` PNG of bit `depth`, colour `type`.
std::vector<std::uint8_t> PngHeader(std::uint32_t width, std::uint32_t height, std::uint8_t depth,
                                    std::uint8_t type) {
    std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PushBe32(header, width);
    PushBe32(header, height);
    header.insert(header.end(), {depth, type, 0, 0, 0});
    PushPngChunk(bytes, "IHDR", header);
    return bytes;
}

// A whole file declaring that picture, with only the first bytes of its image data.
std::vector<std::uint8_t> PngDeclaring(std::uint32_t width, std::uint32_t height,
                                       std::uint8_t depth, std::uint8_t type) {
    std::vector<std::uint8_t> bytes = PngHeader(width, height, depth, type);
    PushPngChunk(bytes, "IDAT", {0x78, 0x9C, 0x63, 0x00, 0x00});
    PushPngChunk(bytes, "IEND", {});
    return bytes;
}

// A PNG of that picture, its rows noise that compresses little, followed in the same compressed
// stream by `extra` more zero bytes, then `extraChunk` bytes of image data in a chunk of their
// own.
std::vector<std::uint8_t> Png(std::uint32_t width, std::uint32_t height, std::uint8_t depth,
                              std::uint8_t type, std::size_t extra = 0,
                              std::size_t extraChunk = 0) {
    std::vector<std::uint8_t> bytes = PngHeader(width, height, depth, type);
    const int channels = type == 6 ? 4 : type == 2 ? 3 : 1;
    const std::size_t rowBytes = (std::size_t{width} * channels * depth + 7) / 8 + 1;
    z_stream zip{};
    EXPECT_EQ(deflateInit(&zip, 9), Z_OK);
    std::vector<std::uint8_t> input(std::max<std::size_t>(rowBytes * height, 1 << 20), 0);
    std::uint64_t noise = 1;
    for (std::size_t at = 1; at < rowBytes * height; ++at) {
        noise = noise * 6364136223846793005u + 1442695040888963407u;
        input[at] = at % rowBytes == 0 ? 0 : static_cast<std::uint8_t>(noise >> 56);
    }
    std::vector<std::uint8_t> compressed;
    std::vector<std::uint8_t> out(1 << 16);
    std::size_t left = rowBytes * height + extra;
    bool first = true;
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        const std::size_t piece = std::min(left, first ? rowBytes * height : input.size());
        zip.next_in = input.data();
        zip.avail_in = static_cast<uInt>(piece);
        left -= piece;
        do {
            zip.next_out = out.data();
            zip.avail_out = static_cast<uInt>(out.size());
            result = deflate(&zip, left == 0 ? Z_FINISH : Z_NO_FLUSH);
            compressed.insert(compressed.end(), out.data(), zip.next_out);
        } while (zip.avail_out == 0);
        if (first) std::fill(input.begin(), input.end(), 0);
        first = false;
    }
    deflateEnd(&zip);
    PushPngChunk(bytes, "IDAT", compressed);
    if (extraChunk > 0) PushPngChunk(bytes, "IDAT", std::vector<std::uint8_t>(extraChunk, 0));
    PushPngChunk(bytes, "IEND", {});
    return bytes;
}

// Image data beyond the rows is refused unread, not inflated to be thrown away; the rows' own
// inflated bytes are held to 4 a pixel at the pixel limit, and a side to the side limit.
TEST(DecoderBudget, PngWorkFollowsTheRows) {
    const std::string tooMuchData = "damaged PNG: more image data than the picture's rows need";
    const std::string tooLong = "too large (wider or higher than 65536 pixels)";
    ExpectOutcomes({
        {"16 x 16", Png(16, 16, 8, 2), "loads 16x16"},
        {"16-bit 600 x 40", Png(600, 40, 16, 6), "loads 600x40"},
        // 64 MB of zeros more in the stream: about 64 KB of compressed data.
        {"stream goes on", Png(16, 16, 8, 2, std::size_t{64} << 20), tooMuchData},
        {"stream goes on in a 16-bit picture", Png(600, 40, 16, 6, std::size_t{64} << 20),
         tooMuchData},
        {"an image data chunk after the stream", Png(16, 16, 8, 2, 0, 1 << 20), tooMuchData},
        {"16-bit at the pixel limit", PngDeclaring(11585, 11585, 16, 6),
         "too large for this decoder (over 512 MB of image data to inflate)"},
        {"8-bit at the pixel limit", PngDeclaring(11585, 11585, 8, 6),
         "damaged PNG: Not enough image data"},
        {"beyond libpng's width", PngDeclaring(1000001, 1, 8, 2), tooLong},
        {"higher than the side limit", PngDeclaring(1, 65537, 8, 0), tooLong},
    });
}

// The outcome of `bytes` read from a file in a fresh folder, and from a stream (an open
// descriptor of that file, read to its end as standard input would be).
std::pair<std::string, std::string> FileAndStreamOutcomes(const std::vector<std::uint8_t>& bytes,
                                                          const PictureLimits& limits) {
    TestFolder folder;
    EXPECT_TRUE(folder.Made());
    const std::string path = folder / "picture";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_GE(descriptor, 0);
    const std::string fromStream =
        Outcome(DecodePicture(PictureSource::Stream(descriptor, "-"), limits));
    close(descriptor);
    return {Outcome(DecodedFile(path, limits)), fromStream};
}

// PNG and JPEG files are read through a small buffer as they decode, so their bytes never count
// against the budget; the same bytes read whole from a stream do.
TEST(DecoderBudget, FilesAreReadAsTheyDecode) {
    std::vector<std::uint8_t> filler;
    for (int i = 0; i < 64; ++i) {
        const std::vector<std::uint8_t> segment = App1(0, 0xFFFD);
        filler.insert(filler.end(), segment.begin(), segment.end());
    }
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::string fromFile;
    } cases[] = {
        {"PNG of 3 MB", Png(1200, 900, 8, 2), "loads 800x600"},
        {"JPEG after 4 MB of segments", WithSegments(GreyJpeg({}), filler), "loads 64x64"},
    };
    PictureLimits limits;
    limits.memoryBudget = std::int64_t{2} << 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.bytes.size(), std::size_t{2} << 20);
        const auto [fromFile, fromStream] = FileAndStreamOutcomes(c.bytes, limits);
        EXPECT_EQ(fromFile, c.fromFile);
        EXPECT_EQ(fromStream, "too large (over 128 megapixels or 2 MB to decode)");
    }
}

// --- the kinds Qt reads, and what they hold ---

void PushLe(std::vector<std::uint8_t>& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A little-endian TIFF declaring `width` x `height` of `samples` samples of `bits`, stored in
// strips of `rowsPerStrip` rows (0: none said) or in tiles of `tile` pixels square; its one
// piece of 16 bytes is all the data.
std::vector<std::uint8_t> Tiff(std::uint32_t width, std::uint32_t height, std::uint32_t samples,
                               std::uint32_t bits, std::uint32_t rowsPerStrip,
                               std::uint32_t tile = 0) {
    std::vector<std::array<std::uint32_t, 3>> entries = {{256, 4, width},
                                                         {257, 4, height},
                                                         {258, 3, bits},
                                                         {259, 3, 1},
                                                         {262, 3, samples == 3 ? 2u : 1u},
                                                         {277, 3, samples}};
    if (rowsPerStrip > 0) entries.push_back({278, 4, rowsPerStrip});
    if (tile > 0) {
        entries.insert(entries.end(), {{322, 4, tile}, {323, 4, tile}, {324, 4, 0}, {325, 4, 16}});
    } else {
        entries.insert(entries.end(), {{273, 4, 0}, {279, 4, 16}});
    }
    const auto dataAt = static_cast<std::uint32_t>(8 + 2 + entries.size() * 12 + 4);
    std::vector<std::uint8_t> bytes = {'I', 'I', 42, 0, 8, 0, 0, 0};
    PushLe(bytes, static_cast<std::uint32_t>(entries.size()), 2);
    for (const auto& [tag, type, value] : entries) {
        PushLe(bytes, tag, 2);
        PushLe(bytes, type, 2);
        PushLe(bytes, 1, 4);
        PushLe(bytes, tag == 273 || tag == 324 ? dataAt : value, type == 3 ? 2 : 4);
        if (type == 3) PushLe(bytes, 0, 2);
    }
    PushLe(bytes, 0, 4);
    bytes.resize(bytes.size() + 16, 0x80);
    return bytes;
}

// A GIF of a `side` pixels square screen with `frames` frames of one pixel each.
std::vector<std::uint8_t> Gif(std::uint16_t side, int frames) {
    std::vector<std::uint8_t> bytes = {'G', 'I', 'F', '8', '9', 'a'};
    PushLe(bytes, side, 2);
    PushLe(bytes, side, 2);
    bytes.insert(bytes.end(), {0, 0, 0});
    for (int frame = 0; frame < frames; ++frame) {
        // Restore the previous picture after the frame; then the frame, its codes: clear,
        // colour 0, end.
        bytes.insert(bytes.end(), {0x21, 0xF9, 4, 3 << 2, 10, 0, 0, 0});
        bytes.insert(bytes.end(), {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0});
    }
    bytes.push_back(';');
    return bytes;
}

// An extended WebP declaring a `side` pixels square canvas, animated or not.
std::vector<std::uint8_t> ExtendedWebp(std::uint32_t side, bool animated) {
    std::vector<std::uint8_t> bytes = {'R', 'I', 'F', 'F', 0,   0,   0,  0, 'W', 'E',
                                       'B', 'P', 'V', 'P', '8', 'X', 10, 0, 0,   0};
    bytes.push_back(animated ? 0x02 : 0);
    bytes.insert(bytes.end(), {0, 0, 0});
    PushLe(bytes, side - 1, 3);
    PushLe(bytes, side - 1, 3);
    WriteLe32(&bytes[4], static_cast<std::uint32_t>(bytes.size() - 8));
    return bytes;
}

// A portable any-map of `kind` ("P6"), `side` pixels square, its samples up to `maxValue`,
// with `dataBytes` bytes of pixels.
std::vector<std::uint8_t> Ppm(const std::string& kind, int side, int maxValue,
                              std::size_t dataBytes) {
    const std::string header = kind + "\n# made here\n" + std::to_string(side) + " " +
                               std::to_string(side) + "\n" + std::to_string(maxValue) + "\n";
    std::vector<std::uint8_t> bytes(header.begin(), header.end());
    bytes.resize(bytes.size() + dataBytes, 0x80);
    return bytes;
}

// An RLE BMP (8-bit, or 4-bit) declaring `width` x `height`, its stream at once at its end.
std::vector<std::uint8_t> RleBmp(std::int32_t width, std::int32_t height, bool fourBit) {
    std::vector<std::uint8_t> bytes = {'B', 'M'};
    PushLe(bytes, 14 + 40 + 8 + 2, 4);
    PushLe(bytes, 0, 4);
    PushLe(bytes, 14 + 40 + 8, 4);
    PushLe(bytes, 40, 4);
    PushLe(bytes, static_cast<std::uint32_t>(width), 4);
    PushLe(bytes, static_cast<std::uint32_t>(height), 4);
    PushLe(bytes, 1, 2);
    PushLe(bytes, fourBit ? 4 : 8, 2);
    PushLe(bytes, fourBit ? 2 : 1, 4);
    bytes.resize(46, 0);
    PushLe(bytes, 2, 4);  // two palette entries
    bytes.resize(14 + 40, 0);
    bytes.insert(bytes.end(), {0, 0, 0, 0, 255, 255, 255, 0, 0, 1});
    return bytes;
}

// What decoding a kind holds beside 4 bytes a pixel, as the headers say.
TEST(DecoderBudget, DeclaredPicturesSayWhatDecodingHolds) {
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        int side;
        int bytesPerPixel;
        std::int64_t bytesBeside;
    } cases[] = {
        {"TIFF in one strip", Tiff(7000, 7000, 3, 8, 0), 7000, 4, std::int64_t{7000} * 7000 * 3},
        {"TIFF in strips of 16 rows", Tiff(7000, 7000, 3, 8, 16), 7000, 4,
         std::int64_t{7000} * 16 * 3},
        {"16-bit TIFF", Tiff(100, 10, 1, 16, 10), 100, 8, 100 * 10 * 2},
        {"TIFF in tiles", Tiff(7000, 7000, 3, 8, 0, 256), 7000, 4, 256 * 256 * 3},
        {"GIF", Gif(7000, 1), 7000, 0, 0},
        {"animated GIF", Gif(7000, 2), 7000, 8, 0},
        {"WebP", ExtendedWebp(7000, false), 7000, 0, 0},
        {"animated WebP", ExtendedWebp(7000, true), 7000, 12, 0},
        {"PPM", Ppm("P6", 100, 255, 100 * 100 * 3), 100, 0, 0},
        {"16-bit PPM", Ppm("P6", 100, 65535, 100 * 100 * 6), 100, 8, 0},
        {"16-bit text PGM", Ppm("P2", 100, 65535, 0), 100, 8, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DeclaredPicture declared = ReadDeclaredPicture(c.bytes.data(), c.bytes.size());
        EXPECT_TRUE(declared.whole) << declared.damage;
        EXPECT_EQ(declared.canvas.width, c.side);
        EXPECT_EQ(declared.bytesPerPixel, c.bytesPerPixel);
        EXPECT_EQ(declared.bytesBeside, c.bytesBeside);
    }
}

// The attacks on Qt's readers: sides that make every row or strip huge, canvases held twice or
// three times, a strip as large as the canvas. Each is refused before Qt allocates anything.
TEST(DecoderBudget, QtReadersAreGivenOnlyWhatFits) {
    const std::string tooLong = "too large (wider or higher than 65536 pixels)";
    const std::string tooLarge = "too large (over 128 megapixels or 192 MB to decode)";
    ExpectOutcomes({
        {"BMP RLE8 40,000,000 x 1", RleBmp(40000000, 1, false), tooLong},
        {"BMP RLE4 1 x 50,331,648", RleBmp(1, 50331648, true), tooLong},
        {"TIFF grey 50,000,000 x 1", Tiff(50000000, 1, 1, 8, 1), tooLong},
        {"TIFF RGB 600,000 x 80", Tiff(600000, 80, 3, 8, 1), tooLong},
        {"TIFF RGB 7000 x 7000 in one strip", Tiff(7000, 7000, 3, 8, 0), tooLarge},
        {"16-bit TIFF 6900 x 6900", Tiff(6900, 6900, 3, 16, 1), tooLarge},
        {"animated GIF 7000 x 7000", Gif(7000, 2), tooLarge},
        {"animated WebP 7000 x 7000", ExtendedWebp(7000, true), tooLarge},
        {"16-bit PPM 7000 x 7000", Ppm("P6", 7000, 65535, 0), tooLarge},
        {"PPM 7000 x 7000, one row", Ppm("P6", 7000, 255, 7000 * 3),
         "damaged PPM: pixel data ends early"},
    });
    // Within the budget the same makers give what Qt decodes, or what it finds damaged.
    EXPECT_EQ(Outcome(DecodedBytes(Gif(7000, 1))).substr(0, 6), "loads ");
    EXPECT_EQ(Outcome(DecodedBytes(Gif(300, 2))), "loads 300x300");
    EXPECT_EQ(Outcome(DecodedBytes(RleBmp(65536, 1, false))), "loads 800x1");
    EXPECT_EQ(Outcome(DecodedBytes(Tiff(7000, 7000, 3, 8, 16))).substr(0, 7), "damaged");
}

// Only the kinds the README lists reach a decoder: Qt's other readers never see strangers'
// files, so a cut XBM is not completed with white, nor an icon decoded.
TEST(DecoderBudget, OnlyListedKindsAreRead) {
    const std::string xbm =
        "#define cut_width 4000\n#define cut_height 4000\n"
        "static char cut_bits[] = {\n0x00, 0xff, 0x00,";
    std::vector<std::uint8_t> ico = {0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0};
    PushLe(ico, 40, 4);
    PushLe(ico, 22, 4);
    ico.resize(22 + 40 + 16 * 16 * 4 + 16 * 4, 0);
    const std::vector<std::uint8_t> wbmp = {0, 0, 0x9F, 0x20, 0x9F, 0x20, 0xFF, 0x00};
    ExpectOutcomes({
        {"cut XBM", std::vector<std::uint8_t>(xbm.begin(), xbm.end()), "not a picture"},
        {"WBMP", wbmp, "not a picture"},
        {"ICO", ico, "cannot read ICO pictures here"},
        {"ICNS", {'i', 'c', 'n', 's', 0, 0, 0, 8}, "not a picture"},
    });
}

}  // namespace

}  // namespace glyphoria

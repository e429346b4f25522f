// Pictures from strangers: files that are cut short or damaged are refused, never completed with
// made-up pixels; sizes they declare beyond the limits are refused before anything is decoded;
// files that change while they are read and memory that runs out refuse only that picture.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/byte_order.h"
#include "engine/converter.h"
#include "picture/picture_loader.h"
#include "picture/qt_decoder_link.h"
#include "tests/support/address_space.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/picture_files.h"
#include "tests/support/test_folder.h"

namespace glyphoria {

namespace {

class LinkedDecoder : public ::testing::Environment {
  public:
    void SetUp() override { SetQtDecoder(&GlyphoriaQtDecode); }
};
const auto* const kLinkedDecoder = ::testing::AddGlobalTestEnvironment(new LinkedDecoder);

struct RefusalCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    RefusalCode refusal;
};

// Each case is refused as expected from its file, from its bytes and when loaded, and a refused
// load keeps the converter's previous picture.
void ExpectRefusals(const std::vector<RefusalCase>& cases, const PictureLimits& limits = {}) {
    CConverter converter;
    ASSERT_TRUE(converter.LoadPixels(std::vector<std::uint8_t>(5 * 4 * 3, 77).data(), 5, 4));
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteTempFile(std::string("hostile/") + c.name, c.bytes);
        const PictureResult fromFile = DecodedFile(path, limits);
        EXPECT_FALSE(fromFile.picture);
        EXPECT_EQ(fromFile.refusal.Code(), c.refusal) << fromFile.refusal.Message();
        EXPECT_EQ(fromFile.refusal.Path(), path);
        EXPECT_FALSE(fromFile.refusal.Reason().empty());
        const PictureResult fromBytes = DecodedBytes(c.bytes, limits);
        EXPECT_EQ(fromBytes.refusal.Code(), c.refusal);
        EXPECT_EQ(fromBytes.refusal.Reason(), fromFile.refusal.Reason());
        EXPECT_EQ(LoadDecodedPicture(converter, DecodedFile(path, limits)).Code(), c.refusal);
        EXPECT_EQ(converter.m_srcWidth, 5);
        EXPECT_EQ(converter.m_srcHeight, 4);
    }
}

std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

std::vector<std::uint8_t> WithLe32(std::vector<std::uint8_t> bytes, std::size_t at,
                                   std::uint32_t value) {
    WriteLe32(&bytes[at], value);
    return bytes;
}

// The exact reader's own kind: damaged files of it never reach another decoder, which would
// hand back the missing rows as whatever memory held.
TEST(HostilePicture, DamagedBmpIsNeverCompleted) {
    const std::vector<std::uint8_t> bmp24 = PatternFixture(24, 40, 30).Bytes();
    const std::vector<std::uint8_t> bmp8 = PatternFixture(8, 32, 32).Bytes();
    ASSERT_TRUE(DecodedBytes(bmp24).picture);
    const std::vector<RefusalCase> cases = {
        {"rows-cut.bmp", Cut(bmp24, bmp24.size() / 2), RefusalCode::Damaged},
        {"last-pixel-cut.bmp", Cut(bmp24, bmp24.size() - 3), RefusalCode::Damaged},
        {"more-rows.bmp", WithLe32(bmp24, 22, 300), RefusalCode::Damaged},
        {"offset-past-end.bmp", WithLe32(bmp8, 10, 100000), RefusalCode::Damaged},
        // Beyond the exact reader's 800 x 600: handed on, yet still refused for its missing rows.
        {"5000x3000.bmp", WithLe32(WithLe32(bmp8, 18, 5000), 22, 3000), RefusalCode::Damaged},
    };
    ExpectRefusals(cases);
}

// Every kind, cut at several points, is refused as damaged: no decoder's partial picture
// comes through.
TEST(HostilePicture, PictureCutShortIsRefusedInEveryKind) {
    const std::string source = WriteTempFile("cut/source.ppm", {});
    Convert({"convert", "-seed", "3", "-size", "40x30", "plasma:", source});
    const std::vector<std::pair<std::vector<std::string>, std::string>> kinds = {
        {{}, "PNG:cut.png"},
        {{}, "GIF:cut.gif"},
        {{"-resize", "640x480!"}, "GIF:large.gif"},  // codes of up to 12 bits, the table full
        {{}, "WEBP:cut.webp"},
        {{}, "TIFF:cut.tif"},
        {{}, "PPM:cut.ppm"},
        {{}, "JPEG:cut.jpg"},
        {{"-interlace", "Plane"}, "JPEG:progressive.jpg"},
        {{"-colorspace", "CMYK"}, "JPEG:cmyk.jpg"},
        {{"-type", "Palette", "-compress", "RLE"}, "BMP3:rle8.bmp"},
        {{"-type", "TrueColorAlpha"}, "BMP:bitfields.bmp"},
        {{"-resize", "900x700!"}, "BMP3:beyond-raster.bmp"},
    };
    std::vector<std::string> names;
    std::vector<RefusalCase> cases;
    for (const auto& [options, target] : kinds) {
        const std::vector<std::uint8_t> whole =
            ReadFileBytes(MakeWithImageMagick(source, options, target));
        ASSERT_TRUE(DecodedBytes(whole).picture) << target;
        for (const std::size_t tenths : {2, 5, 9}) {
            names.push_back(std::to_string(tenths) + "-tenths-" +
                            target.substr(target.find(':') + 1));
            cases.push_back(
                {nullptr, Cut(whole, whole.size() * tenths / 10), RefusalCode::Damaged});
        }
    }
    for (std::size_t i = 0; i < cases.size(); ++i) cases[i].name = names[i].c_str();
    ExpectRefusals(cases);
}

// A JPEG file made by ImageMagick with its frame header made to declare `width` x `height`.
std::vector<std::uint8_t> JpegDeclaring(const std::vector<std::string>& options, int width,
                                        int height) {
    const std::string source = WriteTempFile("declared/source.ppm", {});
    Convert({"convert", "-size", "64x48", "gradient:red-blue", source});
    std::vector<std::uint8_t> bytes =
        ReadFileBytes(MakeWithImageMagick(source, options, "JPEG:declared/declaring.jpg"));
    for (std::size_t at = 2; at + 9 < bytes.size(); ++at) {
        if (bytes[at] == 0xFF && (bytes[at + 1] == 0xC0 || bytes[at + 1] == 0xC2)) {
            bytes[at + 5] = static_cast<std::uint8_t>(height >> 8);
            bytes[at + 6] = static_cast<std::uint8_t>(height);
            bytes[at + 7] = static_cast<std::uint8_t>(width >> 8);
            bytes[at + 8] = static_cast<std::uint8_t>(width);
            return bytes;
        }
    }
    ADD_FAILURE() << "no frame header";
    return bytes;
}

// A GIF whose first frame is `frame` pixels square on a `canvas` pixels square screen.
std::vector<std::uint8_t> GifCanvas(std::uint16_t canvas, std::uint16_t frame) {
    std::vector<std::uint8_t> bytes = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0};
    WriteLe16(&bytes[6], canvas);
    WriteLe16(&bytes[8], canvas);
    const std::vector<std::uint8_t> descriptor = {0x2C, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    bytes.insert(bytes.end(), descriptor.begin(), descriptor.end());
    WriteLe16(&bytes[bytes.size() - 5], frame);
    WriteLe16(&bytes[bytes.size() - 3], frame);
    // Code size 2: clear, colour 0, end; then the terminator and the trailer.
    bytes.insert(bytes.end(), {2, 2, 0x44, 0x01, 0, ';'});
    return bytes;
}

// A lossless WebP declaring `side` x `side` (at most 16384).
std::vector<std::uint8_t> WebpDeclaring(std::uint32_t side) {
    std::vector<std::uint8_t> bytes = {'R',  'I', 'F', 'F', 0,   0,   0,  0, 'W', 'E',
                                       'B',  'P', 'V', 'P', '8', 'L', 10, 0, 0,   0,
                                       0x2F, 0,   0,   0,   0,   0,   0,  0, 0,   0};
    WriteLe32(&bytes[4], static_cast<std::uint32_t>(bytes.size() - 8));
    WriteLe32(&bytes[21], (side - 1) | (side - 1) << 14);
    return bytes;
}

// A one-strip grey TIFF declaring `side` x `side`.
std::vector<std::uint8_t> TiffDeclaring(std::uint32_t side) {
    std::vector<std::uint8_t> bytes = {'I', 'I', 42, 0, 8, 0, 0, 0};
    const std::vector<std::array<std::uint32_t, 3>> entries = {
        {256, 4, side}, {257, 4, side}, {258, 3, 8},    {259, 3, 1},  {262, 3, 1},
        {273, 4, 200},  {277, 3, 1},    {278, 4, side}, {279, 4, 16},
    };
    bytes.resize(8 + 2 + entries.size() * 12 + 4);
    WriteLe16(&bytes[8], static_cast<std::uint32_t>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::uint8_t* entry = &bytes[10 + i * 12];
        WriteLe16(entry, entries[i][0]);
        WriteLe16(entry + 2, entries[i][1]);
        WriteLe32(entry + 4, 1);
        WriteLe32(entry + 8, entries[i][2]);
    }
    bytes.resize(216, 0x80);  // the strip, at 200
    return bytes;
}

// An 8-bit RLE BMP declaring `width` x `height` with the given stream after its palette.
std::vector<std::uint8_t> RleBmp(std::int32_t width, std::int32_t height,
                                 const std::vector<std::uint8_t>& stream) {
    constexpr std::uint32_t kStreamStart = 14 + 40 + 8;
    std::vector<std::uint8_t> bytes(kStreamStart + stream.size());
    std::copy(stream.begin(), stream.end(), bytes.begin() + kStreamStart);
    bytes[0] = 'B';
    bytes[1] = 'M';
    WriteLe32(&bytes[2], static_cast<std::uint32_t>(bytes.size()));
    WriteLe32(&bytes[10], kStreamStart);
    WriteLe32(&bytes[14], 40);
    WriteLe32(&bytes[18], static_cast<std::uint32_t>(width));
    WriteLe32(&bytes[22], static_cast<std::uint32_t>(height));
    WriteLe16(&bytes[26], 1);
    WriteLe16(&bytes[28], 8);
    WriteLe32(&bytes[30], 1);  // RLE8
    WriteLe32(&bytes[46], 2);  // two palette entries
    return bytes;
}

// A PNG with a text chunk that claims `length` bytes the file does not hold.
std::vector<std::uint8_t> PngWithClaimedChunk(std::uint32_t length) {
    std::vector<std::uint8_t> bytes = PngStart(8, 8);
    bytes.insert(bytes.end(),
                 {static_cast<std::uint8_t>(length >> 24), static_cast<std::uint8_t>(length >> 16),
                  static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length), 't',
                  'E', 'X', 't', 'k', 0});
    return bytes;
}

// Small files that declare huge pictures: each is refused before a decoder allocates for it.
TEST(HostilePicture, DeclaredSizesBeyondTheLimitsAreRefused) {
    const std::vector<RefusalCase> cases = {
        {"32000.jpg", JpegDeclaring({"-interlace", "Plane"}, 32000, 32000), RefusalCode::TooLarge},
        // 100 megapixels, within the pixel limit, but its coefficients would need 800 MB.
        {"cmyk-10000.jpg",
         JpegDeclaring({"-colorspace", "CMYK", "-interlace", "Plane"}, 10000, 10000),
         RefusalCode::TooLarge},
        // Within every limit, but its data ends long before the picture does.
        {"progressive-5000.jpg", JpegDeclaring({"-interlace", "Plane"}, 5000, 5000),
         RefusalCode::Damaged},
        {"canvas.gif", GifCanvas(11585, 1), RefusalCode::TooLarge},
        // Its blocks are whole, but its codes end after one pixel of 4096.
        {"codes-end-early.gif", GifCanvas(64, 64), RefusalCode::Damaged},
        {"16383.webp", WebpDeclaring(16383), RefusalCode::TooLarge},
        {"30000.tif", TiffDeclaring(30000), RefusalCode::TooLarge},
        {"rle-20000.bmp", RleBmp(20000, 20000, {0, 1}), RefusalCode::TooLarge},
        {"rle-no-end.bmp", RleBmp(4000, 3000, {4, 1, 0, 0}), RefusalCode::Damaged},
        {"2gib-text.png", PngWithClaimedChunk(0x7FFFFFFF), RefusalCode::Damaged},
        {"40000.png", PngDeclaring(40000, 40000), RefusalCode::TooLarge},
    };
    ExpectRefusals(cases);
    // Within the limits, the same makers give pictures that load.
    EXPECT_TRUE(DecodedBytes(GifCanvas(30, 1)).picture);
    // The whole screen is the picture, and its size the original one.
    const PictureResult screen = DecodedBytes(GifCanvas(900, 1));
    ASSERT_TRUE(screen.picture);
    EXPECT_EQ(FitDescription(*screen.picture), "900×900 → 600×600");
    EXPECT_TRUE(DecodedBytes(RleBmp(2, 1, {2, 1, 0, 1})).picture);
}

TEST(HostilePicture, LimitsAreSettings) {
    const std::string source = WriteTempFile("settings/source.ppm", {});
    Convert({"convert", "-size", "300x200", "gradient:red-blue", source});
    // Interlaced, so that the PNG decoder must hold all its rows at once.
    const std::string png =
        MakeWithImageMagick(source, {"-interlace", "PNG"}, "PNG:settings/interlaced.png");
    const std::string jpeg =
        MakeWithImageMagick(source, {"-interlace", "Plane"}, "JPEG:settings/progressive.jpg");
    const std::string gif = MakeWithImageMagick(source, {}, "GIF:settings/picture.gif");
    PictureLimits fewPixels;
    fewPixels.maxPixels = 59999;
    PictureLimits littleMemory;
    littleMemory.memoryBudget = 1 << 17;  // 300 x 200 x 3 bytes do not fit, nor coefficients
    for (const std::string& path : {png, jpeg, gif}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(DecodedFile(path).picture);
        EXPECT_EQ(DecodedFile(path, fewPixels).refusal.Message(),
                  path + ": too large (over 59999 pixels or 192 MB to decode)");
        EXPECT_EQ(DecodedFile(path, littleMemory).refusal.Message(),
                  path + ": too large (over 128 megapixels or 131072 bytes to decode)");
    }
}

// Large files are refused before they are read (a file cut after it was measured is a short
// read, refused where a mapping would have faulted: see bounded_read_test).
TEST(HostilePicture, FilesAreReadWithinBounds) {
    TestFolder folder;
    ASSERT_TRUE(folder.Made());
    const auto sparse = [&](const std::string& name, const char* start, off_t size) {
        std::string path = folder / name;
        std::ofstream(path, std::ios::binary) << start;
        EXPECT_EQ(truncate(path.c_str(), size), 0);
        return path;
    };
    EXPECT_EQ(DecodedFile(sparse("notes.txt", "just words", off_t{1000} << 20)).refusal.Code(),
              RefusalCode::NotAPicture);
    const std::string huge = sparse("huge.png", "\x89PNG\r\n\x1a\n", off_t{300} << 20);
    EXPECT_EQ(DecodedFile(huge).refusal.Message(), huge + ": too large: more than 268435456 bytes");
}

// Memory the system cannot give refuses the picture (in a child with little address space),
// rather than ending the program or giving a black picture.
TEST(HostilePicture, OutOfMemoryRefusesThePicture) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer reserves its heap up front and stops the program at an "
                    "allocation it cannot make";
#endif
    // A small file that Qt's reader turns into 100 MB of pixels.
    const std::string tiff = WriteTempFile("memory/big.tif", {});
    Convert({"convert", "-size", "5000x5000", "gradient:red-blue", "-depth", "8", "-compress",
             "zip", tiff});
    // Decoding here first would start Qt's threads, which the child would wait for in vain.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!LimitAddressSpaceBeyondNow(std::size_t{32} << 20)) _exit(100);
        _exit(static_cast<int>(DecodedFile(tiff).refusal.Code()));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(RefusalCode::NoMemory));
    EXPECT_TRUE(DecodedFile(tiff).picture);
}

}  // namespace

}  // namespace glyphoria

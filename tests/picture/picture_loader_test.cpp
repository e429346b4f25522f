// Pictures of every kind through the one door: the same pixels in any file kind convert to the
// same bytes, a file, its bytes and a stream of it give the same picture, large pictures are
// fitted, orientation and transparency are applied, animated GIFs give the frame asked for, and
// refusals say why.
#include "picture/picture_loader.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "engine/converter.h"
#include "picture/picture_fit.h"
#include "picture/qt_decoder_link.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/conversion_fixture.h"
#include "tests/support/picture_files.h"
#include "tests/support/run_program.h"
#include "tests/support/test_folder.h"

namespace glyphoria {

namespace {

// This program links the decoder; the command-line tests cover finding the shared library.
class LinkedDecoder : public ::testing::Environment {
  public:
    void SetUp() override { SetQtDecoder(&GlyphoriaQtDecode); }
};
const auto* const kLinkedDecoder = ::testing::AddGlobalTestEnvironment(new LinkedDecoder);

// A plasma picture reduced to `colors` colours (2 colours: black and white), as a PPM file.
std::string SourcePicture(int colors, int width, int height) {
    const std::string name = "source-" + std::to_string(colors) + ".ppm";
    std::string path = WriteTempFile(name, {});
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (colors == 2) {
        Convert({"convert", "-size", size, "pattern:checkerboard", "-monochrome", path});
    } else {
        Convert({"convert", "-seed", "7", "-size", size, "plasma:", "+dither", "-colors",
                 std::to_string(colors), path});
    }
    return path;
}

struct Art {
    std::vector<std::uint8_t> ans, bmp;
    int width = 0, height = 0;
};

// Loads the decoded picture and converts it with all 16 colours and the heaviest preset.
Art ConvertPicture(const DecodedPicture& picture) {
    static CConverter converter;
    Prepare(converter, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
            converter.GetPresetText(3).c_str());
    const Refusal loaded = LoadDecodedPicture(converter, picture);
    EXPECT_TRUE(loaded) << loaded.Message();
    const std::string ans = WriteTempFile("art.ans", {}), bmp = WriteTempFile("art.bmp", {});
    EXPECT_TRUE(converter.Run(ans, bmp));
    return {ReadFileBytes(ans), ReadFileBytes(bmp), converter.m_artWidth, converter.m_artHeight};
}

DecodedPicture Decoded(const std::string& path, const PictureLimits& limits = {}) {
    PictureResult result = DecodedFile(path, limits);
    EXPECT_TRUE(result.picture) << result.refusal.Message();
    return result.picture ? std::move(*result.picture) : DecodedPicture{};
}

std::uint32_t Le(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes.at(at + i);
    return value;
}

struct KindCase {
    const char* name;
    std::vector<std::string> options;
    const char* target;  // ImageMagick "FORMAT:file"
    int bmpBitCount;     // for BMP files: what the header must say (0: not a BMP)
    int bmpCompression;
    std::uint32_t bmpInfoSize = 40;
};

struct SamePixelsCase {
    int colors;
    std::vector<KindCase> kinds;
};

TEST(PictureLoader, SamePixelsInEveryKindGiveTheSameArt) {
    const SamePixelsCase groups[] = {
        {2,
         {{"1-bit BMP", {"-type", "Bilevel"}, "BMP3:b1.bmp", 1, 0},
          {"PNG", {}, "PNG:b1.png", 0, 0}}},
        {16,
         {{"4-bit BMP", {"-type", "Palette"}, "BMP3:p4.bmp", 4, 0},
          {"PNG", {}, "PNG:p4.png", 0, 0}}},
        {200,
         {{"8-bit BMP", {"-type", "Palette", "-compress", "None"}, "BMP3:p8.bmp", 8, 0},
          {"RLE8 BMP", {"-type", "Palette", "-compress", "RLE"}, "BMP3:r8.bmp", 8, 1},
          {"32-bit BMP",
           {"-type", "TrueColorAlpha", "-define", "bmp3:alpha=true"},
           "BMP3:t32.bmp",
           32,
           0},
          {"32-bit BMP bit fields", {"-type", "TrueColorAlpha"}, "BMP:f32.bmp", 32, 3, 124},
          {"OS/2 header BMP", {"-type", "Palette"}, "BMP2:os2.bmp", 8, 0, 12},
          {"PNG", {}, "PNG:p8.png", 0, 0},
          {"TIFF", {}, "TIFF:p8.tif", 0, 0},
          {"WebP lossless", {"-define", "webp:lossless=true"}, "WEBP:p8.webp", 0, 0},
          {"GIF", {}, "GIF:p8.gif", 0, 0},
          {"PPM", {}, "PPM:p8.ppm", 0, 0}}},
    };
    for (const auto& group : groups) {
        const std::string source = SourcePicture(group.colors, 61, 45);
        const std::string reference =
            MakeWithImageMagick(source, {"-type", "TrueColor"}, "BMP3:reference.bmp");
        ASSERT_EQ(Le(ReadFileBytes(reference), 28, 2), 24u);
        const Art expected = ConvertPicture(Decoded(reference));
        ASSERT_EQ(expected.width, 56);
        for (const auto& kind : group.kinds) {
            SCOPED_TRACE(kind.name);
            const std::string path = MakeWithImageMagick(source, kind.options, kind.target);
            if (kind.bmpBitCount != 0) {
                const auto header = ReadFileBytes(path);
                // The old OS/2 header is 12 bytes: the bit count sits at 24, no compression field.
                const bool os2 = kind.bmpInfoSize == 12;
                ASSERT_EQ(Le(header, 14, 4), kind.bmpInfoSize);
                ASSERT_EQ(Le(header, os2 ? 24 : 28, 2),
                          static_cast<std::uint32_t>(kind.bmpBitCount));
                if (!os2) {
                    ASSERT_EQ(Le(header, 30, 4), static_cast<std::uint32_t>(kind.bmpCompression));
                }
            }
            const Art art = ConvertPicture(Decoded(path));
            EXPECT_EQ(art.ans, expected.ans) << group.colors << " colours";
            EXPECT_EQ(art.bmp, expected.bmp) << group.colors << " colours";
        }
    }
}

// The picture of a stream, fed to a pipe by a thread of the test.
PictureResult DecodedFromPipe(const std::vector<std::uint8_t>& bytes) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return Refusal(RefusalCode::SystemError, "no pipe");
    std::thread feeder([&bytes, in = ends[1]] {
        for (std::size_t sent = 0; sent < bytes.size();) {
            const ssize_t written = write(in, bytes.data() + sent, bytes.size() - sent);
            if (written <= 0) break;
            sent += static_cast<std::size_t>(written);
        }
        close(in);
    });
    PictureResult result = DecodePicture(PictureSource::Stream(ends[0], "pipe"));
    feeder.join();
    close(ends[0]);
    return result;
}

// A named pipe, read as a stream when the source allows it.
PictureResult DecodedFromNamedPipe(const std::vector<std::uint8_t>& bytes,
                                   const std::string& fifo) {
    std::thread feeder([&] {
        std::ofstream(fifo, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    });
    PictureResult result =
        DecodePicture(PictureSource::File(fifo, PictureSource::Pipes::ReadAsStream));
    feeder.join();
    return result;
}

// One door: a file, its bytes in memory, a stream of them and a named pipe give the same picture,
// whichever decoder takes it (the engine's BMP reader, libjpeg, libpng, Qt's readers).
TEST(PictureLoader, FileBytesAndStreamGiveTheSamePicture) {
    TestFolder folder;
    const std::string fifo = folder / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string source = SourcePicture(16, 33, 17);
    for (const char* target : {"BMP3:same.bmp", "JPEG:same.jpg", "PNG:same.png", "GIF:same.gif"}) {
        SCOPED_TRACE(target);
        const std::string path = MakeWithImageMagick(source, {}, target);
        const DecodedPicture fromFile = Decoded(path);
        ASSERT_EQ(fromFile.Width(), 33);
        const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
        for (PictureResult other :
             {DecodedBytes(bytes), DecodedFromPipe(bytes), DecodedFromNamedPipe(bytes, fifo)}) {
            ASSERT_TRUE(other.picture) << other.refusal.Message();
            EXPECT_EQ(other.picture->Width(), 33);
            EXPECT_EQ(other.picture->Height(), 17);
            EXPECT_TRUE(other.picture->pixels.bytes == fromFile.pixels.bytes);
        }
    }
    // A named pipe where a file was asked for is refused at once, never waited on.
    EXPECT_EQ(DecodedFile(fifo).refusal.Message(), fifo + ": not a regular file");
}

// The caller's preparation runs once before a picture is held in memory whole, and never for a
// BMP file the engine's reader reads straight into the picture.
TEST(PictureLoader, PreparationRunsOnlyForPicturesBeyondTheBmpReader) {
    const std::string source = SourcePicture(16, 33, 17);
    const std::string bmp = MakeWithImageMagick(source, {}, "BMP3:prepared.bmp");
    const std::string png = MakeWithImageMagick(source, {}, "PNG:prepared.png");
    const std::vector<std::uint8_t> pngBytes = ReadFileBytes(png);
    const struct {
        const char* name;
        PictureSource source;
        bool decodes;
        int runs;
    } cases[] = {
        {"BMP file", PictureSource::File(bmp), true, 0},
        {"PNG file", PictureSource::File(png), true, 1},
        {"PNG bytes", PictureSource::Bytes(pngBytes), true, 1},
        {"missing file", PictureSource::File(png + ".missing"), false, 0},
    };
    for (const auto& c : cases) {
        int runs = 0;
        PictureSource counted = c.source;
        counted.WithPreparation([&runs] { ++runs; });
        EXPECT_EQ(DecodePicture(counted).picture.has_value(), c.decodes) << c.name;
        EXPECT_EQ(runs, c.runs) << c.name;
    }
}

struct LargeCase {
    const char* target;
    int width, height;
    int fittedWidth, fittedHeight;
};

std::string Times(int width, int height) {
    return std::to_string(width) + "×" + std::to_string(height);
}

TEST(PictureLoader, LargePicturesAreFittedInside800x600) {
    const LargeCase cases[] = {
        {"JPEG:large.jpg", 4000, 3000, 800, 600},
        {"PNG:tall.png", 900, 2400, 225, 600},
        {"BMP3:wide.bmp", 1000, 500, 800, 400},  // a BMP beyond the raster is shrunk, not refused
    };
    for (const auto& c : cases) {
        const std::string format =
            std::string(c.target).substr(0, std::string(c.target).find(':') + 1);
        const std::string path = WriteTempFile(std::string(c.target).substr(format.size()), {});
        Convert({"convert", "-size", std::to_string(c.width) + "x" + std::to_string(c.height),
                 "gradient:red-blue", format + path});
        const DecodedPicture picture = Decoded(path);
        EXPECT_EQ(picture.Width(), c.fittedWidth) << c.target;
        EXPECT_EQ(picture.Height(), c.fittedHeight) << c.target;
        EXPECT_EQ(FitDescription(picture),
                  Times(c.width, c.height) + " → " + Times(c.fittedWidth, c.fittedHeight))
            << c.target;
        const Art art = ConvertPicture(picture);
        EXPECT_EQ(art.width, c.fittedWidth / 7 * 7) << c.target;
        EXPECT_EQ(art.height, c.fittedHeight / 14 * 14) << c.target;
    }
}

// A JPEG with an Exif block holding `orientation` (6: turn a quarter clockwise to show).
std::vector<std::uint8_t> WithOrientation(std::vector<std::uint8_t> jpeg,
                                          std::uint8_t orientation) {
    const std::vector<std::uint8_t> app1 = {
        0xFF, 0xE1, 0x00, 0x22, 'E',  'x',  'i',  'f',  0,    0,  // marker, length 34
        'M',  'M',  0x00, 0x2A, 0x00, 0x00, 0x00, 0x08,           // big-endian TIFF header
        0x00, 0x01,                                               // one entry
        0x01, 0x12, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, orientation,
        0x00, 0x00,               // orientation 6
        0x00, 0x00, 0x00, 0x00};  // no next directory
    jpeg.insert(jpeg.begin() + 2, app1.begin(), app1.end());
    return jpeg;
}

TEST(PictureLoader, JpegOrientationIsApplied) {
    // 60 x 30, left half red and right half blue: turned clockwise it stands 30 x 60, red on top.
    const std::string stored = WriteTempFile("stored.jpg", {});
    Convert({"convert", "-size", "30x30", "xc:red", "-size", "30x30", "xc:blue", "+append",
             "-quality", "100", stored});
    const DecodedPicture picture =
        Decoded(WriteTempFile("turned.jpg", WithOrientation(ReadFileBytes(stored), 6)));
    ASSERT_EQ(picture.Width(), 30);
    ASSERT_EQ(picture.Height(), 60);
    const std::vector<std::uint8_t> rgb = RgbOf(picture);
    const auto pixel = [&](int x, int y) {
        return &rgb[(static_cast<std::size_t>(y) * 30 + x) * 3];
    };
    EXPECT_GT(pixel(15, 10)[0], 200);  // top: red
    EXPECT_LT(pixel(15, 10)[2], 60);
    EXPECT_GT(pixel(15, 50)[2], 200);  // bottom: blue
    EXPECT_LT(pixel(15, 50)[0], 60);
}

// JPEG photographs skip Qt; they must come out exactly as Qt's reader gives them, in every
// orientation and reduced while decoding.
TEST(PictureLoader, JpegDecodesLikeQtsReader) {
    const std::string stored = WriteTempFile("qt-same.jpg", {});
    Convert({"convert", "-seed", "5", "-size", "1664x960", "plasma:", "-quality", "85", stored});
    const std::vector<std::uint8_t> jpeg = ReadFileBytes(stored);
    for (std::uint8_t orientation = 1; orientation <= 8; ++orientation) {
        const std::vector<std::uint8_t> bytes = WithOrientation(jpeg, orientation);
        const PictureResult direct = DecodedBytes(bytes);
        RgbPicture viaQt;
        const PictureLimits limits;
        Refusal refusal;
        GlyphoriaQtDecode(bytes.data(), bytes.size(), &limits, &viaQt, &refusal);
        ASSERT_TRUE(refusal) << refusal.Message();
        FitPicture(viaQt);
        ASSERT_TRUE(direct.picture);
        EXPECT_EQ(direct.picture->Width(), viaQt.width) << int{orientation};
        EXPECT_EQ(direct.picture->Height(), viaQt.height) << int{orientation};
        EXPECT_EQ(direct.picture->originalWidth, viaQt.originalWidth) << int{orientation};
        EXPECT_TRUE(RgbOf(*direct.picture) == viaQt.rgb) << int{orientation};
    }
}

// CMYK photographs, which used to go to Qt, are decoded directly too, with Qt's colours.
TEST(PictureLoader, CmykJpegDecodesLikeQtsReader) {
    const std::string path = WriteTempFile("qt-same-cmyk.jpg", {});
    Convert({"convert", "-seed", "6", "-size", "1000x700", "plasma:", "-colorspace", "CMYK", path});
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    const PictureResult direct = DecodedBytes(bytes);
    RgbPicture viaQt;
    const PictureLimits limits;
    Refusal refusal;
    GlyphoriaQtDecode(bytes.data(), bytes.size(), &limits, &viaQt, &refusal);
    ASSERT_TRUE(refusal) << refusal.Message();
    ASSERT_TRUE(direct.picture);
    EXPECT_EQ(direct.picture->Width(), viaQt.width);
    EXPECT_EQ(direct.picture->Height(), viaQt.height);
    EXPECT_TRUE(RgbOf(*direct.picture) == viaQt.rgb);
}

// A 3-frame GIF made by ImageMagick: red, green, blue, 4 x 3 pixels each.
std::string ThreeFrameGif() {
    std::string path = WriteTempFile("animated.gif", {});
    Convert({"convert", "-delay", "10", "-size", "4x3", "xc:red", "xc:lime", "xc:blue", path});
    return path;
}

// Every pixel of the picture has the colour.
bool AllOf(const DecodedPicture& picture, std::vector<std::uint8_t> rgb) {
    const std::vector<std::uint8_t> pixels = RgbOf(picture);
    for (std::size_t i = 0; i < pixels.size(); i += 3) {
        if (!std::equal(rgb.begin(), rgb.end(), pixels.begin() + static_cast<std::ptrdiff_t>(i)))
            return false;
    }
    return !pixels.empty();
}

// An animated GIF says how many frames it has and gives the first unless another is asked for;
// one it does not have is refused.
TEST(PictureLoader, AnimatedGifGivesTheFrameAskedFor) {
    const std::string path = ThreeFrameGif();
    const struct {
        int frame;
        std::vector<std::uint8_t> rgb;
    } cases[] = {{0, {255, 0, 0}}, {1, {255, 0, 0}}, {2, {0, 255, 0}}, {3, {0, 0, 255}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        PictureLimits limits;
        limits.frame = c.frame;
        const DecodedPicture picture = Decoded(path, limits);
        ASSERT_EQ(picture.Width(), 4);
        ASSERT_EQ(picture.Height(), 3);
        EXPECT_EQ(picture.frames, 3);
        EXPECT_EQ(picture.frame, std::max(c.frame, 1));
        EXPECT_TRUE(AllOf(picture, c.rgb));
    }
    PictureLimits beyond;
    beyond.frame = 4;
    const PictureResult refused = DecodedFile(path, beyond);
    EXPECT_EQ(refused.refusal.Code(), RefusalCode::NoSuchFrame);
    EXPECT_EQ(refused.refusal.Message(), path + ": an animated GIF of 3 frames has no frame 4");
    // A picture of one frame has no second.
    PictureLimits second;
    second.frame = 2;
    const std::string still = MakeWithImageMagick(path + "[0]", {}, "PNG:still.png");
    EXPECT_EQ(DecodedFile(still).picture->frames, 1);
    EXPECT_EQ(DecodedFile(still, second).refusal.Message(),
              still + ": the picture has one frame; there is no frame 2");
}

// Frames are laid over one another: a frame up to the one asked for that is damaged refuses the
// picture; damage after it does not.
TEST(PictureLoader, AnimatedGifFramesBeforeTheOneAskedForMustBeWhole) {
    std::vector<std::uint8_t> bytes = ReadFileBytes(ThreeFrameGif());
    // Without the trailer, the empty block that ends the last frame's data and two bytes of that
    // data: the third frame ends early.
    ASSERT_EQ(bytes.back(), 0x3B);
    bytes.resize(bytes.size() - 4);
    PictureLimits second, last;
    second.frame = 2;
    last.frame = 3;
    EXPECT_TRUE(DecodedBytes(bytes, second).picture);
    EXPECT_EQ(DecodedBytes(bytes, last).refusal.Code(), RefusalCode::Damaged);
}

TEST(PictureLoader, TransparencyIsLaidOverWhite) {
    const std::string path = WriteTempFile("alpha.png", {});
    Convert({"convert", "-size", "1x1", "xc:none", "xc:rgba(0,0,255,0.5)", "xc:rgb(10,20,30)",
             "+append", "PNG32:" + path});
    const DecodedPicture picture = Decoded(path);
    ASSERT_EQ(picture.Width(), 3);
    const std::vector<std::uint8_t> rgb = RgbOf(picture);
    const std::vector<std::uint8_t> first(rgb.begin(), rgb.begin() + 3);
    EXPECT_EQ(first, (std::vector<std::uint8_t>{255, 255, 255}));  // fully transparent: white
    EXPECT_NEAR(rgb[3], 127, 1);                                   // half blue over white
    EXPECT_EQ(rgb[3], rgb[4]);
    EXPECT_EQ(rgb[5], 255);
    const std::vector<std::uint8_t> opaque(rgb.begin() + 6, rgb.end());
    EXPECT_EQ(opaque, (std::vector<std::uint8_t>{10, 20, 30}));
}

struct RefusalCase {
    const char* name;
    std::string path;
    RefusalCode code;
    std::string reason;
};

TEST(PictureLoader, RefusalsSayWhy) {
    const std::string folder =
        std::filesystem::path(WriteTempFile("refusals/.keep", {})).parent_path();
    const std::string fifo = folder + "/fifo", device = folder + "/null";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)), 0);
    const std::string png = WriteTempFile("whole.png", {});
    Convert({"convert", "-size", "64x64", "plasma:", png});
    auto cut = ReadFileBytes(png);
    cut.resize(cut.size() / 2);
    const std::string tooLarge = "too large (over 128 megapixels or 192 MB to decode)";
    const RefusalCase cases[] = {
        {"missing", folder + "/missing.png", RefusalCode::NotFound, "no such file"},
        {"folder", folder, RefusalCode::NotRegularFile, "not a regular file"},
        {"fifo", fifo, RefusalCode::NotRegularFile, "not a regular file"},  // must not block
        {"device", device, RefusalCode::NotRegularFile, "not a regular file"},
        {"text", WriteTempFile("refusals/notes.txt", {'h', 'i', '\n'}), RefusalCode::NotAPicture,
         "not a picture"},
        {"empty", WriteTempFile("refusals/empty.png", {}), RefusalCode::NotAPicture,
         "empty: not a picture"},
        {"truncated PNG", WriteTempFile("refusals/cut.png", cut), RefusalCode::Damaged,
         "damaged PNG: a chunk claims more bytes than the file holds"},
        {"huge PNG", WriteTempFile("refusals/huge.png", PngDeclaring(100000, 100000)),
         RefusalCode::TooLarge, tooLarge},
        {"HEIF",
         WriteTempFile("refusals/photo.heic",
                       {0, 0, 0, 24, 'f', 't', 'y', 'p', 'h', 'e', 'i', 'c', 0, 0, 0, 0}),
         RefusalCode::Unsupported, "cannot read HEIF pictures here"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureResult result = DecodedFile(c.path);
        EXPECT_FALSE(result.picture);
        EXPECT_EQ(result.refusal.Code(), c.code) << result.refusal.Message();
        EXPECT_EQ(result.refusal.Message(), c.path + ": " + c.reason);
    }
}

// The refusal of a file its reader may not read. Root reads every file, so as root the check
// runs in a child process that has given up root for the unprivileged "nobody" (65534).
TEST(PictureLoader, UnreadableFileIsRefusedForPermission) {
    TestFolder folder;
    ASSERT_TRUE(folder.Made());
    ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);  // the folder is open, the file is not
    const std::string path = folder / "locked.png";
    std::ofstream(path, std::ios::binary) << "\x89PNG";
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    if (geteuid() != 0) {
        EXPECT_EQ(DecodedFile(path).refusal.Message(), path + ": permission denied");
        return;
    }
    constexpr uid_t kNobody = 65534;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(100);
        _exit(static_cast<int>(DecodedFile(path).refusal.Code()));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 100) << "could not become nobody";
    EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(RefusalCode::Permission));
}

// The converter takes the door's pixels as they are: a BMP file becomes exactly the picture the
// engine's own LoadPicture reads, any picture's raster is kept without a copy, the fit is said,
// and a refusal keeps the previous picture.
TEST(PictureLoader, LoadDecodedPictureTakesThePixelsTheDoorGives) {
    const std::string source = SourcePicture(16, 29, 13);
    const std::string bmp = MakeWithImageMagick(source, {"-type", "TrueColor"}, "BMP3:one-go.bmp");
    CConverter engine;
    ASSERT_TRUE(engine.LoadPicture(bmp));
    CConverter converter;
    std::string fit = "stale";
    ASSERT_TRUE(LoadDecodedPicture(converter, DecodedFile(bmp), &fit));
    EXPECT_EQ(fit, "");
    EXPECT_EQ(converter.m_srcWidth, engine.m_srcWidth);
    EXPECT_EQ(converter.m_srcHeight, engine.m_srcHeight);
    EXPECT_TRUE(converter.m_srcRaster.bytes == engine.m_srcRaster.bytes);

    const std::string png = WriteTempFile("one-go.png", {});
    Convert({"convert", "-size", "1200x300", "gradient:olive-pink", png});
    DecodedPicture decoded = Decoded(png);
    const std::uint8_t* pixels = decoded.pixels.bytes.data();
    ASSERT_TRUE(LoadDecodedPicture(converter, std::move(decoded), &fit));
    EXPECT_EQ(converter.m_srcRaster.bytes.data(), pixels);
    EXPECT_EQ(fit, "1200×300 → 800×200");
    EXPECT_EQ(converter.m_srcWidth, 800);
    EXPECT_EQ(converter.m_srcHeight, 200);

    const PixelRaster::Bytes before = converter.m_srcRaster.bytes;
    const std::string text = WriteTempFile("one-go.txt", {'n', 'o'});
    EXPECT_EQ(LoadDecodedPicture(converter, DecodedFile(text), &fit).Message(),
              text + ": not a picture");
    EXPECT_EQ(LoadDecodedPicture(converter, DecodedFile(source + ".missing")).Code(),
              RefusalCode::NotFound);
    EXPECT_EQ(converter.m_srcWidth, 800);
    EXPECT_EQ(converter.m_srcHeight, 200);
    EXPECT_TRUE(converter.m_srcRaster.bytes == before);
}

// A batch decodes several pictures at once on threads of their own: BMP files (which share the
// reader's buffers), JPEG photographs and Qt's kinds must each come back as their own picture.
TEST(PictureLoader, DecodesOnSeveralThreadsAtOnceGiveTheirOwnPictures) {
    const std::string source = SourcePicture(256, 301, 207);
    const std::vector<std::string> paths = {
        MakeWithImageMagick(source, {"-resize", "800x600!"}, "BMP3:together-a.bmp"),
        MakeWithImageMagick(source, {"-flop", "-resize", "640x480!"}, "BMP3:together-b.bmp"),
        MakeWithImageMagick(source, {"-quality", "90"}, "JPEG:together-c.jpg"),
        MakeWithImageMagick(source, {"-flip"}, "PNG:together-d.png"),
    };
    std::vector<DecodedPicture> alone;
    for (const std::string& path : paths) alone.push_back(Decoded(path));
    constexpr int kThreads = 4, kRounds = 12;
    std::vector<std::future<int>> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.push_back(std::async(std::launch::async, [&, t] {
            int mismatches = 0;
            for (int round = 0; round < kRounds; ++round) {
                const std::size_t k = static_cast<std::size_t>(t + round) % paths.size();
                const PictureResult result = DecodedFile(paths[k]);
                const bool same = result.picture && result.picture->Width() == alone[k].Width() &&
                                  result.picture->Height() == alone[k].Height() &&
                                  result.picture->pixels.bytes == alone[k].pixels.bytes;
                mismatches += same ? 0 : 1;
            }
            return mismatches;
        }));
    }
    for (auto& thread : threads) EXPECT_EQ(thread.get(), 0);
}

TEST(PictureLoader, RefusalKeepsThePreviousPicture) {
    CConverter converter;
    const DecodedPicture good =
        Decoded(MakeWithImageMagick(SourcePicture(16, 33, 17), {}, "PNG:good.png"));
    ASSERT_TRUE(LoadDecodedPicture(converter, good));
    const std::vector<std::uint8_t> before(converter.m_srcRaster.bytes.begin(),
                                           converter.m_srcRaster.bytes.end());
    const PictureResult refused = DecodedFile(WriteTempFile("bad.png", {0x89, 'P', 'N', 'G', 0}));
    EXPECT_FALSE(refused.picture);
    EXPECT_EQ(LoadDecodedPicture(converter, refused).Code(), RefusalCode::NotAPicture);
    DecodedPicture oversized;
    oversized.pixels.Resize(801, 1);
    EXPECT_EQ(LoadDecodedPicture(converter, std::move(oversized)).Code(), RefusalCode::TooLarge);
    EXPECT_EQ(converter.m_srcWidth, 33);
    EXPECT_EQ(converter.m_srcHeight, 17);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), converter.m_srcRaster.bytes.begin()));
}

}  // namespace

namespace {

// The manifest's words for an outcome: a picture's size, or the kind of refusal (the limits'
// reason for a picture too large).
std::string Outcome(const PictureResult& result) {
    if (result.picture) {
        return "loads " + std::to_string(result.picture->Width()) + "x" +
               std::to_string(result.picture->Height());
    }
    switch (result.refusal.Code()) {
        case RefusalCode::Damaged:
            return "refused damaged picture";
        case RefusalCode::NotAPicture:
            return "refused not a picture";
        case RefusalCode::TooLarge:
            return "refused " + result.refusal.Reason();
        default:
            return "refused with " + result.refusal.Message();
    }
}

// The fuzzer's seeds are broken and whole pictures of every kind; each keeps the outcome its
// manifest line gives ("small.png loads 12x9", "cut-half.png refused damaged picture").
TEST(PictureCorpus, EverySeedDecodesAsItsManifestSays) {
    const std::string corpus = std::string(GLYPHORIA_SOURCE_DIR) + "/fuzz/corpus/picture";
    std::ifstream manifest(corpus + ".manifest");
    std::string line;
    int checked = 0;
    while (std::getline(manifest, line)) {
        const std::string name = line.substr(0, line.find(' '));
        const std::string expected = line.substr(name.size() + 1);
        const PictureResult fromFile = DecodedFile(corpus + "/" + name);
        EXPECT_EQ(Outcome(fromFile), expected) << name;
        EXPECT_EQ(Outcome(DecodedBytes(ReadFileBytes(corpus + "/" + name))), expected) << name;
        EXPECT_EQ(fromFile.picture.has_value(), fromFile.refusal.Reason().empty()) << name;
        ++checked;
    }
    EXPECT_EQ(checked, static_cast<int>(std::distance(std::filesystem::directory_iterator(corpus),
                                                      std::filesystem::directory_iterator())));
}

}  // namespace

}  // namespace glyphoria

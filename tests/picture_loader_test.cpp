// Pictures of every kind: the same pixels in any file kind convert to the same bytes, large
// pictures are fitted, orientation and transparency are applied, and refusals say why.
#include "picture/picture_loader.h"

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
#include <vector>

#include "engine/converter.h"
#include "picture/picture_fit.h"
#include "picture/qt_decoder_link.h"
#include "tests/bmp_fixture.h"
#include "tests/conversion_fixture.h"
#include "tests/picture_files.h"
#include "tests/run_program.h"
#include "tests/test_folder.h"

namespace glyphoria {

namespace {

// This program links the decoder; the command-line tests cover finding the shared library.
class LinkedDecoder : public ::testing::Environment {
  public:
    // GoogleTest calls this before the first test runs, so the loader already holds the linked
    // function when a test first decodes.
    void SetUp() override { SetQtDecoder(&GlyphoriaQtDecode); }
};
// The pointer exists so that registration happens during static initialisation, before the test
// run starts. GoogleTest takes ownership of the environment, so it is not deleted here.
const auto* const kLinkedDecoder = ::testing::AddGlobalTestEnvironment(new LinkedDecoder);

// A plasma picture reduced to `colors` colours (2 colours: black and white), as a PPM file.
std::string SourcePicture(int colors, int width, int height) {
    // The name carries the colour count but not the size: calls with the same count and different
    // sizes use the same file name.
    const std::string name = "source-" + std::to_string(colors) + ".ppm";
    // The empty file is written only to get a path; ImageMagick then writes the picture over it.
    const std::string path = WriteTempFile(name, {});
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (colors == 2) {
        Convert({"convert", "-size", size, "pattern:checkerboard", "-monochrome", path});
    } else {
        // The fixed seed makes the random plasma repeatable. With dithering off, each pixel simply
        // takes a colour of the reduced set.
        Convert({"convert", "-seed", "7", "-size", size, "plasma:", "+dither", "-colors",
                 std::to_string(colors), path});
    }
    return path;
}

// What one conversion leaves behind: the bytes of both output files and the size of the art. Two
// pictures count as the same art when these bytes agree.
struct Art {
    std::vector<std::uint8_t> ans, bmp;
    int width = 0, height = 0;
};

// Loads the decoded picture and converts it with all 16 colours and the heaviest preset.
Art ConvertPicture(const DecodedPicture& picture) {
    // One converter serves all calls, so every call prepares it and loads its picture again before
    // Run.
    static CConverter converter;
    Prepare(converter, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
            converter.GetPresetText(3).c_str());
    // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return void.
    EXPECT_TRUE(LoadDecodedPicture(converter, picture));
    // Each call uses the same two names, so the bytes are read back into the result before a later
    // conversion writes there again.
    const std::string ans = WriteTempFile("art.ans", {}), bmp = WriteTempFile("art.bmp", {});
    EXPECT_TRUE(converter.Run(ans, bmp));
    return {ReadFileBytes(ans), ReadFileBytes(bmp), converter.m_artWidth, converter.m_artHeight};
}

// Decodes a file that the test expects to load. A refusal is recorded as a failure with its
// reason, and the caller goes on with a picture that has no pixels, so tests that index into rgb
// assert the size first.
DecodedPicture Decoded(const std::string& path) {
    PictureResult result = DecodePictureFile(path);
    EXPECT_TRUE(result.picture) << path << ": " << RefusalReason(result.refusal);
    return result.picture ? *result.picture : DecodedPicture{};
}

// Reads a little-endian number of up to four bytes, starting from its highest byte. The bytes 18
// 00 (hex) at `at` with size 2 give 0, then 0 << 8 | 0x18 = 24. A file too short for the field
// makes at() throw, which fails the test instead of reading past the end.
std::uint32_t Le(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes.at(at + i);
    return value;
}

// One way to store the source picture. The three bmp fields are compared with the written header,
// and only when bmpBitCount is not 0.
struct KindCase {
    const char* name;
    std::vector<std::string> options;
    const char* target;  // ImageMagick "FORMAT:file"
    int bmpBitCount;     // for BMP files: what the header must say (0: not a BMP)
    int bmpCompression;
    std::uint32_t bmpInfoSize = 40;
};

// The colour count is chosen so that each kind in the group can hold the picture without loss: 2
// colours fit in 1 bit, 16 in 4 bits and 200 in 8 bits.
struct SamePixelsCase {
    int colors;
    std::vector<KindCase> kinds;
};

// For each group a 24-bit BMP of the source sets the expected art. Every other kind is then made
// from the same source, decoded and converted, and must give the same two output files byte for
// byte.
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
        // Neither side is a round number, so BMP rows need padding: 61 pixels of 3 bytes make 183
        // bytes, stored as 184. The art also has to leave out a rest at the right and the bottom.
        const std::string source = SourcePicture(group.colors, 61, 45);
        const std::string reference =
            MakeWithImageMagick(source, {"-type", "TrueColor"}, "BMP3:reference.bmp");
        // Offset 28 holds the bit count. This makes sure the reference really is a plain 24-bit
        // BMP before everything else is measured against it.
        ASSERT_EQ(Le(ReadFileBytes(reference), 28, 2), 24u);
        const Art expected = ConvertPicture(Decoded(reference));
        // The art covers whole cells of 7 pixels: 61 / 7 = 8 cells, which is 56 pixels.
        ASSERT_EQ(expected.width, 56);
        for (const auto& kind : group.kinds) {
            SCOPED_TRACE(kind.name);
            const std::string path = MakeWithImageMagick(source, kind.options, kind.target);
            // ImageMagick may pick another BMP form than the options suggest. Without the header
            // check the test could pass while never reading the form it names.
            if (kind.bmpBitCount != 0) {
                const auto header = ReadFileBytes(path);
                // The old OS/2 header is 12 bytes: the bit count sits at 24, no compression field.
                const bool os2 = kind.bmpInfoSize == 12;
                // The info header follows the 14-byte file header and begins with its own size,
                // which tells the header forms apart: 12, 40 or 124 bytes here.
                ASSERT_EQ(Le(header, 14, 4), kind.bmpInfoSize);
                ASSERT_EQ(Le(header, os2 ? 24 : 28, 2),
                          static_cast<std::uint32_t>(kind.bmpBitCount));
                if (!os2) {
                    // In the longer headers the compression field is at offset 30: 0 is
                    // uncompressed, 1 is RLE8 and 3 is bit fields.
                    ASSERT_EQ(Le(header, 30, 4), static_cast<std::uint32_t>(kind.bmpCompression));
                }
            }
            const Art art = ConvertPicture(Decoded(path));
            EXPECT_EQ(art.ans, expected.ans) << group.colors << " colours";
            EXPECT_EQ(art.bmp, expected.bmp) << group.colors << " colours";
        }
    }
}

TEST(PictureLoader, BytesDecodeLikeTheirFile) {
    const std::string source = SourcePicture(16, 33, 17);
    for (const char* target : {"BMP3:bytes.bmp", "PNG:bytes.png"}) {
        const std::string path = MakeWithImageMagick(source, {}, target);
        // The same file goes in once as bytes in memory and once by its path, and both ways must
        // end in the same pixels.
        const PictureResult fromBytes = DecodePictureBytes(ReadFileBytes(path));
        // Must be an ASSERT, because the next line dereferences the picture.
        ASSERT_TRUE(fromBytes.picture) << target;
        EXPECT_EQ(fromBytes.picture->rgb, Decoded(path).rgb) << target;
    }
}

struct LargeCase {
    const char* target;
    int width, height;
    int fittedWidth, fittedHeight;
};

// Writes the size with the multiplication sign, not the letter x, because the result is compared
// with the exact text of FitDescription.
std::string Times(int width, int height) {
    return std::to_string(width) + "×" + std::to_string(height);
}

TEST(PictureLoader, LargePicturesAreFittedInside800x600) {
    // The side that exceeds its limit by more sets the scale. 900 x 2400 is divided by 4 because
    // of its height and gives 225 x 600; 1000 x 500 is divided by 1.25 because of its width and
    // gives 800 x 400.
    const LargeCase cases[] = {
        {"JPEG:large.jpg", 4000, 3000, 800, 600},
        {"PNG:tall.png", 900, 2400, 225, 600},
        {"BMP3:wide.bmp", 1000, 500, 800, 400},  // a BMP beyond the raster is shrunk, not refused
    };
    for (const auto& c : cases) {
        // Keeps the colon: "JPEG:large.jpg" splits into "JPEG:" and "large.jpg". The prefix can
        // then be put before the full temporary path, where ImageMagick expects it.
        const std::string format =
            std::string(c.target).substr(0, std::string(c.target).find(':') + 1);
        const std::string path = WriteTempFile(std::string(c.target).substr(format.size()), {});
        Convert({"convert", "-size", std::to_string(c.width) + "x" + std::to_string(c.height),
                 "gradient:red-blue", format + path});
        const DecodedPicture picture = Decoded(path);
        EXPECT_EQ(picture.width, c.fittedWidth) << c.target;
        EXPECT_EQ(picture.height, c.fittedHeight) << c.target;
        // The text gives the original size first and the fitted size second, as in "4000×3000 →
        // 800×600".
        EXPECT_EQ(FitDescription(picture),
                  Times(c.width, c.height) + " → " + Times(c.fittedWidth, c.fittedHeight))
            << c.target;
        const Art art = ConvertPicture(picture);
        // Integer division drops the part cell at the edge: 800 / 7 * 7 = 798 and 600 / 14 * 14 =
        // 588.
        EXPECT_EQ(art.width, c.fittedWidth / 7 * 7) << c.target;
        EXPECT_EQ(art.height, c.fittedHeight / 14 * 14) << c.target;
    }
}

// A JPEG with an Exif block holding `orientation` (6: turn a quarter clockwise to show).
std::vector<std::uint8_t> WithOrientation(std::vector<std::uint8_t> jpeg,
                                          std::uint8_t orientation) {
    // The length 34 counts itself and all that follows, but not the two marker bytes, so the block
    // has 36 bytes. The entry is tag 0x0112 of type 3 (a 16-bit number) with count 1. Its value
    // sits at the front of a four-byte field, hence the two zero bytes after it. A change in the
    // size of the block must change the length too.
    const std::vector<std::uint8_t> app1 = {
        0xFF, 0xE1, 0x00, 0x22, 'E',  'x',  'i',  'f',  0,    0,  // marker, length 34
        'M',  'M',  0x00, 0x2A, 0x00, 0x00, 0x00, 0x08,           // big-endian TIFF header
        0x00, 0x01,                                               // one entry
        0x01, 0x12, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, orientation,
        0x00, 0x00,               // orientation 6
        0x00, 0x00, 0x00, 0x00};  // no next directory
    // The first two bytes are the start-of-image marker, which has to stay first. The vector is
    // taken by value, so the caller's JPEG stays as it was and can be given another orientation.
    jpeg.insert(jpeg.begin() + 2, app1.begin(), app1.end());
    return jpeg;
}

TEST(PictureLoader, JpegOrientationIsApplied) {
    // 60 x 30, left half red and right half blue: turned clockwise it stands 30 x 60, red on top.
    const std::string stored = WriteTempFile("stored.jpg", {});
    // +append joins the two squares side by side, and quality 100 keeps the colours close to pure
    // red and blue.
    Convert({"convert", "-size", "30x30", "xc:red", "-size", "30x30", "xc:blue", "+append",
             "-quality", "100", stored});
    const DecodedPicture picture =
        Decoded(WriteTempFile("turned.jpg", WithOrientation(ReadFileBytes(stored), 6)));
    // These stop the test on a wrong size, since the pixel lookup below relies on rows of 30
    // pixels.
    ASSERT_EQ(picture.width, 30);
    ASSERT_EQ(picture.height, 60);
    // Points at the red byte of a pixel; green and blue follow it. Pixel (15, 50) starts at (50 *
    // 30 + 15) * 3 = 4545.
    const auto pixel = [&](int x, int y) {
        return &picture.rgb[(static_cast<std::size_t>(y) * 30 + x) * 3];
    };
    // JPEG is lossy, so the bounds are loose, and both points lie 20 rows from the border between
    // the colours at row 30, away from its blur.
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
    // Orientations 5 to 8 swap the sides, so the same file then shows as 960 x 1664 and the height
    // limits the fit instead of the width.
    for (std::uint8_t orientation = 1; orientation <= 8; ++orientation) {
        const std::vector<std::uint8_t> bytes = WithOrientation(jpeg, orientation);
        const PictureResult direct = DecodePictureBytes(bytes);
        DecodedPicture viaQt;
        const PictureLimits limits;
        // Calls Qt's reader directly, past the loader's own choice of decoder. It returns 0 on
        // success.
        ASSERT_EQ(GlyphoriaQtDecode(bytes.data(), bytes.size(), &limits, &viaQt), 0);
        FitPicture(viaQt);
        ASSERT_TRUE(direct.picture);
        // The orientation is an 8-bit type that would print as a character; int{} makes the
        // message show its number.
        EXPECT_EQ(direct.picture->width, viaQt.width) << int{orientation};
        EXPECT_EQ(direct.picture->height, viaQt.height) << int{orientation};
        EXPECT_EQ(direct.picture->originalWidth, viaQt.originalWidth) << int{orientation};
        // Comparing inside EXPECT_TRUE keeps pixel values out of the failure message, which names
        // the orientation instead.
        EXPECT_TRUE(direct.picture->rgb == viaQt.rgb) << int{orientation};
    }
}

// CMYK photographs, which used to go to Qt, are decoded directly too, with Qt's colours.
TEST(PictureLoader, CmykJpegDecodesLikeQtsReader) {
    const std::string path = WriteTempFile("qt-same-cmyk.jpg", {});
    // With this colourspace ImageMagick writes a JPEG of four channels. At 1000 x 700 the picture
    // is also beyond 800 x 600, so the colours have to agree after shrinking too.
    Convert({"convert", "-seed", "6", "-size", "1000x700", "plasma:", "-colorspace", "CMYK", path});
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    const PictureResult direct = DecodePictureBytes(bytes);
    DecodedPicture viaQt;
    const PictureLimits limits;
    ASSERT_EQ(GlyphoriaQtDecode(bytes.data(), bytes.size(), &limits, &viaQt), 0);
    ASSERT_TRUE(direct.picture);
    EXPECT_EQ(direct.picture->width, viaQt.width);
    EXPECT_EQ(direct.picture->height, viaQt.height);
    EXPECT_TRUE(direct.picture->rgb == viaQt.rgb);
}

TEST(PictureLoader, AnimatedGifGivesItsFirstFrame) {
    const std::string path = WriteTempFile("animated.gif", {});
    // The two pictures become two frames of one GIF, red first. GIF stores palette colours without
    // loss, so the loop can ask for exact values.
    Convert({"convert", "-delay", "10", "-size", "4x3", "xc:red", "xc:blue", path});
    const DecodedPicture picture = Decoded(path);
    ASSERT_EQ(picture.width, 4);
    ASSERT_EQ(picture.height, 3);
    for (std::size_t i = 0; i < picture.rgb.size(); i += 3) {
        EXPECT_EQ(picture.rgb[i], 255) << i;  // red, not blue
        EXPECT_EQ(picture.rgb[i + 2], 0) << i;
    }
}

TEST(PictureLoader, TransparencyIsLaidOverWhite) {
    const std::string path = WriteTempFile("alpha.png", {});
    // Three single pixels joined into one row: fully transparent, half transparent and opaque.
    // PNG32 forces an alpha channel into the file.
    Convert({"convert", "-size", "1x1", "xc:none", "xc:rgba(0,0,255,0.5)", "xc:rgb(10,20,30)",
             "+append", "PNG32:" + path});
    const DecodedPicture picture = Decoded(path);
    ASSERT_EQ(picture.width, 3);
    const std::vector<std::uint8_t> first(picture.rgb.begin(), picture.rgb.begin() + 3);
    EXPECT_EQ(first, (std::vector<std::uint8_t>{255, 255, 255}));  // fully transparent: white
    // Half transparency has no exact 8-bit value: an alpha of 128 leaves 127 of the white and an
    // alpha of 127 leaves 128, so either passes.
    EXPECT_NEAR(picture.rgb[3], 127, 1);                           // half blue over white
    // Blue has neither red nor green, so both channels show the same share of white. The blue byte
    // is full in the pixel and in the white below it, so it stays 255.
    EXPECT_EQ(picture.rgb[3], picture.rgb[4]);
    EXPECT_EQ(picture.rgb[5], 255);
    // Runs to the end of the data, so a second row or padding after the third pixel would fail as
    // well.
    const std::vector<std::uint8_t> opaque(picture.rgb.begin() + 6, picture.rgb.end());
    EXPECT_EQ(opaque, (std::vector<std::uint8_t>{10, 20, 30}));
}

struct RefusalCase {
    const char* name;
    std::string path;
    PictureRefusal refusal;
};

TEST(PictureLoader, RefusalsSayWhy) {
    // Writing a file inside "refusals" gives the test its folder, which also serves as the case
    // for a path that is a folder.
    const std::string folder =
        std::filesystem::path(WriteTempFile("refusals/.keep", {})).parent_path();
    const std::string fifo = folder + "/fifo", device = folder + "/null";
    // Nothing ever writes to this pipe, so simply opening it for reading would wait forever. The
    // path must not exist yet, or mkfifo and mknod fail.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Making a device node takes root rights, so without them the test stops here.
    ASSERT_EQ(mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)), 0);
    const std::string png = WriteTempFile("whole.png", {});
    Convert({"convert", "-size", "64x64", "plasma:", png});
    auto cut = ReadFileBytes(png);
    // The first half still has the PNG signature and header, so the file is recognised as a PNG
    // and must be called damaged, not "not a picture".
    cut.resize(cut.size() / 2);
    // The expected reason depends on the content, not on the name: an empty file called .png is
    // not a picture. HEIF data is known by its "ftyp" and "heic" marks, so it is called
    // unsupported instead.
    const RefusalCase cases[] = {
        {"missing", folder + "/missing.png", PictureRefusal::NotFound},
        {"folder", folder, PictureRefusal::NotRegularFile},
        {"fifo", fifo, PictureRefusal::NotRegularFile},  // must not block
        {"device", device, PictureRefusal::NotRegularFile},
        {"text", WriteTempFile("refusals/notes.txt", {'h', 'i', '\n'}),
         PictureRefusal::NotAPicture},
        {"empty", WriteTempFile("refusals/empty.png", {}), PictureRefusal::NotAPicture},
        {"truncated PNG", WriteTempFile("refusals/cut.png", cut), PictureRefusal::Damaged},
        {"huge PNG", WriteTempFile("refusals/huge.png", PngDeclaring(100000, 100000)),
         PictureRefusal::TooLarge},
        {"HEIF",
         WriteTempFile("refusals/photo.heic",
                       {0, 0, 0, 24, 'f', 't', 'y', 'p', 'h', 'e', 'i', 'c', 0, 0, 0, 0}),
         PictureRefusal::Unsupported},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureResult result = DecodePictureFile(c.path);
        EXPECT_FALSE(result.picture);
        EXPECT_EQ(result.refusal, c.refusal) << RefusalReason(result.refusal);
    }
    // STREQ compares the text; EXPECT_EQ on C strings would compare the pointers.
    EXPECT_STREQ(RefusalReason(PictureRefusal::NotAPicture), "not a picture");
}

// The refusal of a file its reader may not read. Root reads every file, so as root the check
// runs in a child process that has given up root for the unprivileged "nobody" (65534).
TEST(PictureLoader, UnreadableFileIsRefusedForPermission) {
    TestFolder folder;
    ASSERT_TRUE(folder.Made());
    ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);  // the folder is open, the file is not
    const std::string path = folder / "locked.png";
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before its permissions are taken away.
    std::ofstream(path, std::ios::binary) << "\x89PNG";
    // Mode 0 shuts out the owner as well, which is what makes the direct check below work for an
    // ordinary user.
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    if (geteuid() != 0) {
        EXPECT_EQ(DecodePictureFile(path).refusal, PictureRefusal::Permission);
        return;
    }
    constexpr uid_t kNobody = 65534;
    // Only the child gives up root, and it cannot get it back. The parent keeps its rights for the
    // tests that follow.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The order matters: after setuid the process may no longer change its groups, so they go
        // first. _exit leaves at once, without running the exit handlers and buffer flushes that
        // belong to the parent.
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(100);
        // The refusal travels as the exit status, which carries only 8 bits. Its values must
        // therefore stay below 256 and differ from 100, the mark for a failed change of user.
        _exit(static_cast<int>(DecodePictureFile(path).refusal));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal, for instance by a crash in the decoder, is caught here, before
    // its exit status is read.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 100) << "could not become nobody";
    EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(PictureRefusal::Permission));
}

// Loading in one go: the same picture and sizes as decoding and loading, a BMP straight from
// the engine's reader; a refusal keeps the previous picture.
TEST(PictureLoader, LoadPictureFileLoadsLikeDecodeThenLoad) {
    const std::string source = SourcePicture(16, 29, 13);
    const std::string bmp = MakeWithImageMagick(source, {"-type", "TrueColor"}, "BMP3:one-go.bmp");
    const std::string png = WriteTempFile("one-go.png", {});
    Convert({"convert", "-size", "1200x300", "gradient:olive-pink", png});
    CConverter converter;
    // The order matters for the end of the test: the PNG is loaded last, so it is the picture that
    // the refusals must leave in place.
    for (const std::string& path : {bmp, png}) {
        const DecodedPicture decoded = Decoded(path);
        ASSERT_TRUE(LoadDecodedPicture(converter, decoded));
        const std::vector<std::uint8_t> expected(converter.m_srcRaster.bytes.begin(),
                                                 converter.m_srcRaster.bytes.end());
        // Wipes the pixels and sizes left by the first load. Otherwise a LoadPictureFile that did
        // nothing would still compare equal.
        std::fill(converter.m_srcRaster.bytes.begin(), converter.m_srcRaster.bytes.end(), 0);
        converter.m_srcWidth = converter.m_srcHeight = 0;
        // Starts with a text no fit can give, so a call that leaves the string untouched is
        // noticed.
        std::string fit = "stale";
        ASSERT_EQ(LoadPictureFile(converter, path, fit), PictureRefusal::None) << path;
        EXPECT_EQ(converter.m_srcWidth, decoded.width) << path;
        EXPECT_EQ(converter.m_srcHeight, decoded.height) << path;
        EXPECT_EQ(fit, FitDescription(decoded)) << path;
        EXPECT_TRUE(
            std::equal(expected.begin(), expected.end(), converter.m_srcRaster.bytes.begin()))
            << path;
    }
    const std::vector<std::uint8_t> before(converter.m_srcRaster.bytes.begin(),
                                           converter.m_srcRaster.bytes.end());
    std::string fit;
    EXPECT_EQ(LoadPictureFile(converter, WriteTempFile("one-go.txt", {'n', 'o'}), fit),
              PictureRefusal::NotAPicture);
    // The path is a real file's name with an ending added, so nothing exists there.
    EXPECT_EQ(LoadPictureFile(converter, source + ".missing", fit), PictureRefusal::NotFound);
    // The size of the PNG from the last pass: 1200 x 300 divided by 1.5.
    EXPECT_EQ(converter.m_srcWidth, 800);
    EXPECT_EQ(converter.m_srcHeight, 200);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), converter.m_srcRaster.bytes.begin()));
}

// A batch decodes several pictures at once on threads of their own: BMP files (which share the
// reader's buffers), JPEG photographs and Qt's kinds must each come back as their own picture.
TEST(PictureLoader, DecodesOnSeveralThreadsAtOnceGiveTheirOwnPictures) {
    const std::string source = SourcePicture(256, 301, 207);
    // The exclamation mark forces the exact size whatever the proportions. The JPEG and the PNG
    // have the same size but one is flipped, so a mix-up between them shows in the pixels alone.
    const std::vector<std::string> paths = {
        MakeWithImageMagick(source, {"-resize", "800x600!"}, "BMP3:together-a.bmp"),
        MakeWithImageMagick(source, {"-flop", "-resize", "640x480!"}, "BMP3:together-b.bmp"),
        MakeWithImageMagick(source, {"-quality", "90"}, "JPEG:together-c.jpg"),
        MakeWithImageMagick(source, {"-flip"}, "PNG:together-d.png"),
    };
    // The expected pictures are decoded one after another before any thread starts, and the
    // threads only read them.
    std::vector<DecodedPicture> alone;
    for (const std::string& path : paths) alone.push_back(Decoded(path));
    constexpr int kThreads = 4, kRounds = 12;
    std::vector<std::future<int>> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The async policy forces a real thread; the default may put the work off until get(). The
        // counter t is copied because the loop changes it, while the rest can be taken by
        // reference since the results are awaited before the test ends.
        threads.push_back(std::async(std::launch::async, [&, t] {
            int mismatches = 0;
            for (int round = 0; round < kRounds; ++round) {
                // Each thread starts on a picture of its own and moves on by one each round:
                // thread 1 takes pictures 1, 2, 3, 0 and so on. In 12 rounds it decodes each of
                // the 4 files three times.
                const std::size_t k = static_cast<std::size_t>(t + round) % paths.size();
                const PictureResult result = DecodePictureFile(paths[k]);
                // The check for a picture comes first, so a refusal counts as a mismatch and is
                // never dereferenced.
                const bool same = result.picture && result.picture->width == alone[k].width &&
                                  result.picture->height == alone[k].height &&
                                  result.picture->rgb == alone[k].rgb;
                mismatches += same ? 0 : 1;
            }
            return mismatches;
        }));
    }
    // get() waits for the thread and passes on an exception thrown in it, so the expectations
    // themselves run on the test's own thread.
    for (auto& thread : threads) EXPECT_EQ(thread.get(), 0);
}

TEST(PictureLoader, RefusalKeepsThePreviousPicture) {
    CConverter converter;
    const DecodedPicture good =
        Decoded(MakeWithImageMagick(SourcePicture(16, 33, 17), {}, "PNG:good.png"));
    ASSERT_TRUE(LoadDecodedPicture(converter, good));
    const std::vector<std::uint8_t> before(converter.m_srcRaster.bytes.begin(),
                                           converter.m_srcRaster.bytes.end());
    const PictureResult refused =
        DecodePictureFile(WriteTempFile("bad.png", {0x89, 'P', 'N', 'G', 0}));
    EXPECT_FALSE(refused.picture);
    // One pixel wider than the raster's 800, with a buffer of the matching 801 * 3 bytes, so the
    // width is the only reason to refuse it.
    DecodedPicture oversized{801, 1, 801, 1, std::vector<std::uint8_t>(801 * 3, 9)};
    EXPECT_FALSE(LoadDecodedPicture(converter, oversized));
    // Both the sizes and the pixels must still be those of the 33 x 17 picture.
    EXPECT_EQ(converter.m_srcWidth, 33);
    EXPECT_EQ(converter.m_srcHeight, 17);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), converter.m_srcRaster.bytes.begin()));
}

}  // namespace

namespace {

// Puts a result into the words of the manifest. The refusal texts are part of that format, so
// rewording RefusalReason means rewording the manifest too.
std::string Outcome(const PictureResult& result) {
    if (!result.picture) return std::string("refused ") + RefusalReason(result.refusal);
    return "loads " + std::to_string(result.picture->width) + "x" +
           std::to_string(result.picture->height);
}

// The fuzzer's seeds are broken and whole pictures of every kind; each keeps the outcome its
// manifest line gives ("small.png loads 12x9", "cut-half.png refused damaged picture").
TEST(PictureCorpus, EverySeedDecodesAsItsManifestSays) {
    // The manifest is "picture.manifest" beside the folder, not in it, so it is not counted among
    // the seeds below.
    const std::string corpus = std::string(GLYPHORIA_SOURCE_DIR) + "/fuzz/corpus/picture";
    std::ifstream manifest(corpus + ".manifest");
    std::string line;
    int checked = 0;
    while (std::getline(manifest, line)) {
        // Splits at the first space: "small.png loads 12x9" gives "small.png" and "loads 12x9".
        // Seed names therefore cannot contain spaces, and a blank line or one without a space
        // makes the second substr throw.
        const std::string name = line.substr(0, line.find(' '));
        const std::string expected = line.substr(name.size() + 1);
        EXPECT_EQ(Outcome(DecodePictureFile(corpus + "/" + name)), expected) << name;
        // The bytes go through the other entry point, which must reach the same outcome as the
        // path.
        EXPECT_EQ(Outcome(DecodePictureBytes(ReadFileBytes(corpus + "/" + name))), expected)
            << name;
        ++checked;
    }
    // As many lines as there are files: a seed added without a manifest line fails here, and so
    // does a manifest that cannot be opened.
    EXPECT_EQ(checked, static_cast<int>(std::distance(std::filesystem::directory_iterator(corpus),
                                                      std::filesystem::directory_iterator())));
}

}  // namespace

}  // namespace glyphoria

// The PNG decoder against Qt's PNG reader, which decoded every PNG picture before it: the same
// pixels for every colour type, depth, transparency and interlacing; and damaged data refused.
#include "picture/png_decoder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <string>
#include <vector>

#include "picture/picture_loader.h"
#include "picture/qt_decoder.h"
#include "tests/support/picture_files.h"

namespace glyphoria {

namespace {

// One picture for WritePng to build. The default 37 by 23 canvas has an odd width, so rows of 1, 2
// or 4-bit samples end partway through a byte: 37 one-bit samples fill 5 bytes with 3 bits spare.
struct PngKind {
    const char* name;
    int colorType;
    int bitDepth;
    // For a palette picture this means an alpha for each entry, otherwise a single colour that
    // counts as transparent.
    bool transparentColor;  // a tRNS chunk
    bool interlaced;
    int width = 37, height = 23;
};

// libpng's write callback. The io pointer is the vector that WritePng registers with
// png_set_write_fn, and each call adds to its end.
void Append(png_structp png, png_bytep data, std::size_t length) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + length);
}
// There is nothing to flush in memory, but the callback has to exist: given null, libpng falls
// back on its own flush, which takes the io pointer for a FILE.
void Flush(png_structp) {}

int Channels(int colorType) {
    switch (colorType) {
        case PNG_COLOR_TYPE_RGB:
            return 3;
        case PNG_COLOR_TYPE_RGB_ALPHA:
            return 4;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return 2;
        // Gray has one sample a pixel, and so has palette, whose sample is an index into the
        // colours.
        default:
            return 1;
    }
}

// A sample that runs through every value of its depth across the picture, so that rounding
// and expansion are seen at both ends of the range.
unsigned Sample(const PngKind& kind, int x, int y, int channel) {
    // For example 1 at depth 1 and 65535 at depth 16. The result depends on nothing but the
    // arguments, so tests can call this again to learn what was written; the product wraps, which
    // unsigned arithmetic allows.
    const unsigned top = (1u << kind.bitDepth) - 1;
    return (static_cast<unsigned>(x * 7919 + y * 104729 + channel * 31337) * 2654435761u >> 7) %
           (top + 1);
}

// Fills all the entries the depth can index, 4 at depth 2, so that no sample points past the
// palette. The casts keep the low byte: the red of entry 7 is 259, stored as 3.
void SetPalette(png_structp png, png_infop info, const PngKind& kind) {
    const int colours = 1 << kind.bitDepth;
    std::vector<png_color> palette(colours);
    std::vector<png_byte> alpha(colours);
    for (int i = 0; i < colours; ++i) {
        palette[i] = {static_cast<png_byte>(i * 37), static_cast<png_byte>(255 - i * 11),
                      static_cast<png_byte>(i * i)};
        // Entry 0 is fully transparent and the others vary: at depth 2 the alphas are 0, 97, 194
        // and 35.
        alpha[i] = static_cast<png_byte>(i * 97);
    }
    png_set_PLTE(png, info, palette.data(), colours);
    if (kind.transparentColor) png_set_tRNS(png, info, alpha.data(), colours, nullptr);
}

// The colour made transparent: the sample of pixel (1, 1), so it occurs in the picture.
void SetTransparentColour(png_structp png, png_infop info, const PngKind& kind) {
    png_color_16 colour{};
    colour.gray = static_cast<png_uint_16>(Sample(kind, 1, 1, 0));
    // Gray and red are both channel 0. libpng writes the gray field for gray pictures and the
    // three colour fields for RGB, so one struct serves both.
    colour.red = colour.gray;
    colour.green = static_cast<png_uint_16>(Sample(kind, 1, 1, 1));
    colour.blue = static_cast<png_uint_16>(Sample(kind, 1, 1, 2));
    png_set_tRNS(png, info, nullptr, 0, &colour);
}

// Lays out one row as PNG stores it: samples packed from the high bit down, 16-bit samples with
// the high byte first. `at` is the position in bits, not bytes.
std::vector<std::uint8_t> PackedRow(const PngKind& kind, int y) {
    const int channels = Channels(kind.colorType);
    const std::size_t bits = std::size_t(kind.width) * channels * kind.bitDepth;
    std::vector<std::uint8_t> row((bits + 7) / 8, 0);
    std::size_t at = 0;
    for (int x = 0; x < kind.width; ++x) {
        for (int channel = 0; channel < channels; ++channel, at += kind.bitDepth) {
            const unsigned value = Sample(kind, x, y, channel);
            if (kind.bitDepth == 16) {
                row[at / 8] = static_cast<std::uint8_t>(value >> 8);
                row[at / 8 + 1] = static_cast<std::uint8_t>(value);
            } else {
                // At depth 4 the first sample of a byte shifts by 4 and the second, with at % 8
                // equal to 4, by 0. Or-ing relies on the row starting as zeros. At depth 8 the
                // shift is 0.
                row[at / 8] |= static_cast<std::uint8_t>(value << (8 - kind.bitDepth - at % 8));
            }
        }
    }
    return row;
}

// Encodes the samples of `kind` into a PNG file in memory. The header comes first, then palette
// and transparency, then the rows, because png_write_png writes out whatever the info struct holds
// by then.
std::vector<std::uint8_t> WritePng(const PngKind& kind) {
    std::vector<std::uint8_t> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &bytes, Append, Flush);
    png_set_IHDR(png, info, kind.width, kind.height, kind.bitDepth, kind.colorType,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // SetPalette writes its own transparency, so the single transparent colour is for the other
    // types.
    if (kind.colorType == PNG_COLOR_TYPE_PALETTE) {
        SetPalette(png, info, kind);
    } else if (kind.transparentColor) {
        SetTransparentColour(png, info, kind);
    }
    // png_set_rows keeps the pointers without copying the pixels, so both vectors have to live
    // until png_write_png returns. The rows are given whole even for Adam7, as libpng picks out
    // the passes itself.
    std::vector<std::vector<std::uint8_t>> rows;
    std::vector<png_bytep> rowPointers;
    for (int y = 0; y < kind.height; ++y) rows.push_back(PackedRow(kind, y));
    for (auto& row : rows) rowPointers.push_back(row.data());
    png_set_rows(png, info, rowPointers.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// Sets the two limits the tests vary and leaves whatever else PictureLimits holds at its defaults.
PictureLimits Limits(std::int64_t maxPixels, std::int64_t memoryBudget) {
    PictureLimits limits;
    limits.maxPixels = maxPixels;
    limits.memoryBudget = memoryBudget;
    return limits;
}

RgbPicture DecodedByQt(const std::vector<std::uint8_t>& bytes) {
    RgbPicture picture;
    const PictureLimits limits;
    Refusal refusal;
    GlyphoriaQtDecode(bytes.data(), bytes.size(), &limits, &picture, &refusal);
    // A Refusal tests true when nothing was refused. EXPECT is used because ASSERT returns without
    // a value and cannot stand in a function that returns a picture.
    EXPECT_TRUE(refusal) << refusal.Message();
    return picture;
}

class PngAsQtReadsIt : public ::testing::TestWithParam<PngKind> {};

TEST_P(PngAsQtReadsIt, GivesTheSamePixels) {
    const std::vector<std::uint8_t> bytes = WritePng(GetParam());
    RgbPicture ours;
    ASSERT_EQ(DecodePng(bytes.data(), bytes.size(), {}, ours).Code(), RefusalCode::None);
    const RgbPicture qt = DecodedByQt(bytes);
    EXPECT_EQ(ours.width, qt.width);
    EXPECT_EQ(ours.height, qt.height);
    EXPECT_EQ(ours.originalWidth, qt.originalWidth);
    EXPECT_EQ(ours.originalHeight, qt.originalHeight);
    // The sizes must match before the loop, which indexes both buffers by the length of ours.
    ASSERT_EQ(ours.rgb.size(), qt.rgb.size());
    for (std::size_t i = 0; i < ours.rgb.size(); ++i) {
        // Widened to int so that a mismatch is printed as numbers rather than characters; the
        // first one ends the test.
        ASSERT_EQ(int{ours.rgb[i]}, int{qt.rgb[i]}) << "byte " << i;
    }
}

constexpr int kGray = PNG_COLOR_TYPE_GRAY, kGrayAlpha = PNG_COLOR_TYPE_GRAY_ALPHA;
constexpr int kRgb = PNG_COLOR_TYPE_RGB, kRgbAlpha = PNG_COLOR_TYPE_RGB_ALPHA;
constexpr int kPalette = PNG_COLOR_TYPE_PALETTE;

// Kinds that give no size take 37 by 23. The name becomes part of the test name, so it has to be
// unique and made of letters, digits and underscores. palette4_interlaced has alpha entries as
// well.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, PngAsQtReadsIt,
    ::testing::Values(
        PngKind{"rgb8", kRgb, 8, false, false}, PngKind{"rgb16", kRgb, 16, false, false},
        PngKind{"rgba8", kRgbAlpha, 8, false, false},
        PngKind{"rgba16", kRgbAlpha, 16, false, false}, PngKind{"gray1", kGray, 1, false, false},
        PngKind{"gray2", kGray, 2, false, false}, PngKind{"gray4", kGray, 4, false, false},
        PngKind{"gray8", kGray, 8, false, false}, PngKind{"gray16", kGray, 16, false, false},
        PngKind{"grayalpha8", kGrayAlpha, 8, false, false},
        PngKind{"grayalpha16", kGrayAlpha, 16, false, false},
        PngKind{"palette1", kPalette, 1, false, false},
        PngKind{"palette2", kPalette, 2, false, false},
        PngKind{"palette4", kPalette, 4, false, false},
        PngKind{"palette8", kPalette, 8, false, false},
        PngKind{"palette8_alpha", kPalette, 8, true, false},
        PngKind{"palette2_alpha", kPalette, 2, true, false},
        PngKind{"gray8_transparent", kGray, 8, true, false},
        PngKind{"gray4_transparent", kGray, 4, true, false},
        PngKind{"gray16_transparent", kGray, 16, true, false},
        PngKind{"rgb8_transparent", kRgb, 8, true, false},
        PngKind{"rgb8_interlaced", kRgb, 8, false, true},
        PngKind{"palette4_interlaced", kPalette, 4, true, true},
        PngKind{"rgba8_shrunk", kRgbAlpha, 8, false, false, 1210, 905},
        PngKind{"gray8_interlaced_shrunk", kGray, 8, false, true, 640, 1300}),
    [](const auto& info) { return std::string(info.param.name); });

// Reads the big-endian length at the start of the chunk at `at`: bytes 0, 0, 0, 13 give 13. It
// counts the data alone, so the next chunk starts 12 bytes plus this length further on, past
// length, type and checksum.
std::size_t ChunkLength(const std::vector<std::uint8_t>& png, std::size_t at) {
    return std::size_t{png[at]} << 24 | std::size_t{png[at + 1]} << 16 |
           std::size_t{png[at + 2]} << 8 | png[at + 3];
}

// Qt 6.4 gives wrong colours for 16-bit RGB with a transparent colour (ImageMagick agrees with
// the samples as written), so that kind is checked against its samples: rounded to 8 bits, and
// white where the pixel has the transparent colour.
TEST(PngDecoder, RoundsSixteenBitSamplesAndWhitensTheTransparentColour) {
    const PngKind kind{"rgb16_transparent", kRgb, 16, true, false};
    const std::vector<std::uint8_t> bytes = WritePng(kind);
    RgbPicture ours;
    ASSERT_EQ(DecodePng(bytes.data(), bytes.size(), {}, ours).Code(), RefusalCode::None);
    ASSERT_EQ(ours.rgb.size(), std::size_t(kind.width) * kind.height * 3);
    int transparent = 0;
    for (int y = 0; y < kind.height; ++y) {
        for (int x = 0; x < kind.width; ++x) {
            bool isTransparent = true;
            // All three channels must match at the full 16 bits; a colour that merely rounds to
            // the same 8 bits is not transparent.
            for (int c = 0; c < 3; ++c)
                isTransparent &= Sample(kind, x, y, c) == Sample(kind, 1, 1, c);
            transparent += isTransparent;
            for (int c = 0; c < 3; ++c) {
                // 65535 / 257 is 255, and adding 128 rounds to the nearest: 128 gives 256 / 257 =
                // 0, 129 gives 257 / 257 = 1, and 65535 gives 255.
                const unsigned expected = isTransparent ? 255 : (Sample(kind, x, y, c) + 128) / 257;
                ASSERT_EQ(ours.rgb[(std::size_t(y) * kind.width + x) * 3 + c], expected)
                    << x << "," << y << " channel " << c;
            }
        }
    }
    // Makes sure the white case was really met; pixel (1, 1) always counts.
    EXPECT_GE(transparent, 1);
}

// Replaces the data of the first chunk of `type` by its first `keep` bytes, with its length and
// checksum made right (or the checksum broken), so the file is whole as far as chunks go.
std::vector<std::uint8_t> WithChunkData(const std::vector<std::uint8_t>& png, const char* type,
                                        std::size_t keep, bool breakChecksum) {
    // Chunks start after the 8-byte signature. The walk has no end check, so `type` must be
    // present in the file.
    std::size_t at = 8;
    while (std::string(png.begin() + at + 4, png.begin() + at + 8) != type) {
        at += 12 + ChunkLength(png, at);
    }
    const std::size_t length = ChunkLength(png, at);
    std::vector<std::uint8_t> result(png.begin(), png.begin() + at);
    const auto data = png.begin() + at + 8;
    // A `keep` beyond the chunk, such as SIZE_MAX, keeps all the data.
    PushPngChunk(result, type, {data, data + std::min(keep, length)});
    // The checksum closes a chunk, so the last byte belongs to it as long as the rest of the file
    // has not been added yet.
    if (breakChecksum) result.back() ^= 1;
    result.insert(result.end(), png.begin() + at + 12 + length, png.end());
    return result;
}

TEST(PngDecoder, RefusesDataThatEndsEarlyOrFailsItsChecksum) {
    const std::vector<std::uint8_t> png = WritePng({"rgb8", kRgb, 8, false, false, 200, 150});
    // SIZE_MAX leaves the data whole, so the checksum is the only thing wrong. The cut at 40 bytes
    // keeps the header chunk, which ends at 33, and 7 of the 8 bytes of the next chunk's length
    // and type.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;  // libpng's own words, after the kind
    } cases[] = {
        {"image data cut to half", WithChunkData(png, "IDAT", 1000, false),
         "Not enough image data"},
        {"image data checksum", WithChunkData(png, "IDAT", SIZE_MAX, true), "IDAT: CRC error"},
        {"header checksum", WithChunkData(png, "IHDR", SIZE_MAX, true), "IHDR: CRC error"},
        {"file cut after the header", std::vector<std::uint8_t>(png.begin(), png.begin() + 40),
         "data ends early"},
    };
    for (const auto& c : cases) {
        RgbPicture picture;
        const Refusal refusal = DecodePng(c.bytes.data(), c.bytes.size(), {}, picture);
        EXPECT_EQ(refusal.Code(), RefusalCode::Damaged) << c.name;
        EXPECT_EQ(refusal.Reason(), std::string("damaged PNG: ") + c.reason) << c.name;
        // A refused picture must not leave partly decoded pixels behind.
        EXPECT_TRUE(picture.rgb.empty()) << c.name;
    }
}

TEST(PngDecoder, RefusesACanvasBeyondThePixelLimitBeforeDecoding) {
    const std::vector<std::uint8_t> png = WritePng({"rgb8", kRgb, 8, false, false, 200, 150});
    RgbPicture picture;
    // One below the 30000 pixels of the canvas is refused and exactly 30000 is accepted, so the
    // limit is inclusive. The memory budget stays at its default and plays no part.
    EXPECT_EQ(DecodePng(png.data(), png.size(), Limits(200 * 150 - 1, PictureLimits{}.memoryBudget),
                        picture)
                  .Code(),
              RefusalCode::TooLarge);
    EXPECT_EQ(
        DecodePng(png.data(), png.size(), Limits(200 * 150, PictureLimits{}.memoryBudget), picture)
            .Code(),
        RefusalCode::None);
}

// An interlaced picture keeps all its rows while it decodes; a sequential one only a few.
TEST(PngDecoder, HoldsInterlacedRowsOnlyWithinTheBudget) {
    // The full rows take 200 * 3 * 150 = 90000 bytes, and this budget is one byte short of that.
    const PictureLimits small = Limits(PictureLimits{}.maxPixels, 200 * 3 * 150 - 1);
    RgbPicture picture;
    const auto interlaced = WritePng({"rgb8", kRgb, 8, false, true, 200, 150});
    EXPECT_EQ(DecodePng(interlaced.data(), interlaced.size(), small, picture).Code(),
              RefusalCode::TooLarge);
    const auto sequential = WritePng({"rgb8", kRgb, 8, false, false, 200, 150});
    EXPECT_EQ(DecodePng(sequential.data(), sequential.size(), small, picture).Code(),
              RefusalCode::None);
}

// Text, however much it claims when inflated, is skipped rather than allocated.
TEST(PngDecoder, SkipsTextChunks) {
    const std::vector<std::uint8_t> png = WritePng({"rgb8", kRgb, 8, false, false, 20, 10});
    std::vector<std::uint8_t> text(1 << 20, 'x');
    // A tEXt chunk needs the zero byte between keyword and text; the rest of the megabyte stays
    // 'x'.
    text[7] = 0;  // keyword "comment", then the text
    std::copy_n("comment", 7, text.begin());
    // 8 bytes of signature, then 12 + 13 for the header chunk. The text goes in here because the
    // header must be the first chunk.
    constexpr std::size_t kAfterHeader = 33;  // signature and header chunk
    std::vector<std::uint8_t> withText(png.begin(), png.begin() + kAfterHeader);
    PushPngChunk(withText, "tEXt", text);
    withText.insert(withText.end(), png.begin() + kAfterHeader, png.end());
    RgbPicture plain, texted;
    ASSERT_EQ(DecodePng(png.data(), png.size(), {}, plain).Code(), RefusalCode::None);
    ASSERT_EQ(DecodePng(withText.data(), withText.size(), {}, texted).Code(), RefusalCode::None);
    EXPECT_EQ(plain.rgb, texted.rgb);
}

// The loader takes PNG files to this decoder: a canvas Qt could not hold within the budget
// (4 bytes a pixel) converts, shrunk while read.
TEST(PngDecoder, LoaderDecodesCanvasesLargerThanQtsBudget) {
    // One byte less than the 24000000 that 3000 by 2000 pixels take at 4 bytes each.
    const PictureLimits limits = Limits(PictureLimits{}.maxPixels, 3000 * 4 * 2000 - 1);
    const std::vector<std::uint8_t> png = WritePng({"gray8", kGray, 8, false, false, 3000, 2000});
    const PictureResult result = DecodePicture(PictureSource::Bytes(png), limits);
    ASSERT_TRUE(result.refusal) << result.refusal.Message();
    EXPECT_EQ(result.picture->Width(), 800);
    // 2000 * 800 / 3000 is 533.3, so the shape is kept and the fraction dropped, while
    // originalWidth still tells the size in the file.
    EXPECT_EQ(result.picture->Height(), 533);
    EXPECT_EQ(result.picture->originalWidth, 3000);
}

}  // namespace

}  // namespace glyphoria

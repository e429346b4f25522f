// Shrinking pictures larger than 800 x 600: the fitted size and the exact area average.
#include "picture/picture_fit.h"

#include <gtest/gtest.h>

#include <numeric>

#include "picture/pool_stripes.h"

namespace glyphoria {

namespace {

struct SizeCase {
    PictureSize size, fitted;
};

TEST(PictureFit, FittedSizeKeepsTheAspect) {
    const SizeCase cases[] = {
        {{800, 600}, {800, 600}},   {{1, 1}, {1, 1}},         {{4000, 3000}, {800, 600}},
        {{3000, 4000}, {450, 600}}, {{801, 600}, {800, 599}}, {{800, 601}, {799, 600}},
        {{1000, 500}, {800, 400}},  {{100000, 1}, {800, 1}},  {{1, 100000}, {1, 600}},
    };
    for (const auto& c : cases) {
        const PictureSize fitted = FittedSize(c.size);
        EXPECT_EQ(fitted.width, c.fitted.width) << c.size.width << "x" << c.size.height;
        EXPECT_EQ(fitted.height, c.fitted.height) << c.size.width << "x" << c.size.height;
    }
}

// Art given in characters needs its own pixels: the picture is shrunk no further than that, but
// never less than inside 800 x 600, never beyond its own size, and within kMaxFittedPixels.
TEST(PictureFit, ArtThatNeedsMorePixelsKeepsThem) {
    const struct {
        PictureSize size;
        ArtPixels art;
        PictureSize fitted;
    } cases[] = {
        {{3000, 4000}, {560, 0}, {560, 747}},        // 80 columns of a portrait photograph
        {{3000, 4000}, {280, 0}, {450, 600}},        // small art: the 800 x 600 fit has enough
        {{4000, 3000}, {0, 42 * 14}, {800, 600}},    // 42 rows: exactly the 800 x 600 fit
        {{4000, 1000}, {0, 42 * 14}, {2352, 588}},   // a panorama 42 rows high
        {{4000, 3000}, {1400, 1400}, {1400, 1050}},  // both given: the largest art inside
        {{1000, 500}, {7000, 0}, {1000, 500}},       // never larger than the picture
        {{20000, 15000}, {7000, 0}, {5792, 4344}},   // at most 24 Mi pixels
    };
    for (const auto& c : cases) {
        const PictureSize fitted = FittedSize(c.size, c.art);
        EXPECT_EQ(fitted.width, c.fitted.width) << c.size.width << "x" << c.size.height;
        EXPECT_EQ(fitted.height, c.fitted.height) << c.size.width << "x" << c.size.height;
        EXPECT_LE(std::int64_t{fitted.width} * fitted.height, kMaxFittedPixels);
    }
    // A JPEG picture is reduced while decoding only as far as the art allows.
    EXPECT_EQ(JpegReduction({4000, 3000}, false), 4);
    EXPECT_EQ(JpegReduction({4000, 3000}, false, {1400, 0}), 2);
    EXPECT_EQ(JpegReduction({4000, 3000}, false, {2800, 0}), 1);
}

RgbPicture Picture(int width, int height, const std::vector<std::uint8_t>& rgb) {
    return {width, height, width, height, rgb};
}

TEST(PictureFit, HalvingAveragesEachBlockOfFour) {
    // 1600 x 2 -> 800 x 1: each target pixel is the rounded mean of a 2 x 2 block.
    std::vector<std::uint8_t> rgb(1600 * 2 * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 37 % 251);
    RgbPicture picture = Picture(1600, 2, rgb);
    FitPicture(picture);
    ASSERT_EQ(picture.width, 800);
    ASSERT_EQ(picture.height, 1);
    for (int x = 0; x < 800; ++x) {
        for (int channel = 0; channel < 3; ++channel) {
            const auto at = [&](int row, int column) {
                return rgb[(row * 1600 + column) * 3 + channel];
            };
            const int sum = at(0, 2 * x) + at(0, 2 * x + 1) + at(1, 2 * x) + at(1, 2 * x + 1);
            EXPECT_EQ(picture.rgb[x * 3 + channel], (sum + 2) / 4) << x;
        }
    }
}

TEST(PictureFit, UnevenRatioWeighsSharedPixelsByTheirArea) {
    // 1200 x 1 -> 800 x 1: every target pixel takes one whole source pixel and half of the next.
    std::vector<std::uint8_t> rgb(1200 * 3);
    for (int x = 0; x < 1200; ++x) rgb[x * 3] = x % 3 == 0 ? 0 : x % 3 == 1 ? 90 : 210;
    RgbPicture picture = Picture(1200, 1, rgb);
    FitPicture(picture);
    ASSERT_EQ(picture.width, 800);
    EXPECT_EQ(picture.rgb[0], 30);   // (0 + 90 / 2) / 1.5
    EXPECT_EQ(picture.rgb[3], 170);  // (90 / 2 + 210) / 1.5
    EXPECT_EQ(picture.rgb[6], 30);
}

TEST(PictureFit, FlatColourStaysFlatAndFittingPicturesStayAlone) {
    RgbPicture flat = Picture(1023, 777, std::vector<std::uint8_t>(1023 * 777 * 3, 201));
    FitPicture(flat);
    EXPECT_EQ(flat.width, 790);
    EXPECT_EQ(flat.height, 600);
    EXPECT_TRUE(
        std::all_of(flat.rgb.begin(), flat.rgb.end(), [](std::uint8_t v) { return v == 201; }));

    // Beyond 16 megapixels the sums take 64 bits.
    RgbPicture huge = Picture(4100, 4100, std::vector<std::uint8_t>(4100u * 4100u * 3u, 255));
    FitPicture(huge);
    EXPECT_EQ(huge.width, 600);
    EXPECT_TRUE(
        std::all_of(huge.rgb.begin(), huge.rgb.end(), [](std::uint8_t v) { return v == 255; }));

    RgbPicture small = Picture(2, 1, {1, 2, 3, 4, 5, 6});
    FitPicture(small);
    EXPECT_EQ(small.rgb, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
}

// The fit split into stripes of target rows gives the same bytes however the stripes are run:
// backwards on one thread, or on the pool's threads.
TEST(PictureFit, StripesGiveTheSameBytes) {
    const struct {
        PictureSize size;
        ArtPixels art;
    } cases[] = {
        {{4000, 3000}, {}},         // 4:1 (JPEG's path at 1/2), many stripes
        {{3001, 2999}, {}},         // uneven spans on both sides
        {{2000, 9000}, {}},         // tall: a stripe of a few target rows
        {{4100, 4100}, {}},         // 64-bit sums
        {{5000, 1200}, {1400, 0}},  // fitted for large art
        {{2400, 1000}, {}},         // two stripes: fewer than threads
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.width) + "x" + std::to_string(c.size.height));
        std::vector<std::uint8_t> rgb(std::size_t(c.size.width) * c.size.height * 3);
        for (std::size_t i = 0; i < rgb.size(); ++i) {
            rgb[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 24);
        }
        RgbPicture serial = Picture(c.size.width, c.size.height, rgb);
        FitPicture(serial, c.art);
        std::vector<int> ran;
        RgbPicture backwards = Picture(c.size.width, c.size.height, rgb);
        FitPicture(backwards, c.art, [&](int stripes, const std::function<void(int)>& fit) {
            for (int stripe = stripes - 1; stripe >= 0; --stripe) {
                fit(stripe);
                ran.push_back(stripe);
            }
        });
        EXPECT_GT(ran.size(), 1u);
        EXPECT_EQ(static_cast<int>(ran.size()), FitStripes(c.size, c.art));
        RgbPicture pooled = Picture(c.size.width, c.size.height, rgb);
        FitPicture(pooled, c.art, PoolStripes());
        EXPECT_EQ(backwards.width, serial.width);
        EXPECT_EQ(backwards.height, serial.height);
        EXPECT_TRUE(backwards.rgb == serial.rgb);
        EXPECT_TRUE(pooled.rgb == serial.rgb);
    }
}

}  // namespace

}  // namespace glyphoria

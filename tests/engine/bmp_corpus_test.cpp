// Runs every file of the broken-and-unusual BMP corpus through the reader and checks its outcome:
// the expected picture, or a refusal that leaves the previous picture exactly as it was.
#include "tools/bmp_corpus/bmp_corpus.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/bmp_reader.h"
#include "engine/converter.h"
#include "tests/support/bmp_fixture.h"

namespace glyphoria {

namespace {

void ExpectPicture(const PixelRaster& raster, int width, int height,
                   const ExpectedPicture& expected, const std::string& name) {
    ASSERT_EQ(width, expected.width) << name;
    ASSERT_EQ(height, expected.height) << name;
    for (int r = 0; r < height; ++r) {
        const std::uint8_t* want = &expected.bgr[static_cast<std::size_t>(r) * width * 3];
        ASSERT_EQ(0, std::memcmp(raster.Row(r), want, static_cast<std::size_t>(width) * 3))
            << name << " row " << r;
    }
}

TEST(BmpCorpus, EveryFileLoadsAsItsPictureOrIsRefusedWithItsReasonKeepingThePreviousOne) {
    const BmpFixture previous = PatternFixture(24, 13, 11);
    const std::string previousPath = WriteTempFile("corpus-previous.bmp", previous.Bytes());
    CConverter converter;
    auto before = std::make_unique<PixelRaster>();
    for (const BmpCorpusCase& c : BmpCorpus()) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(converter.LoadPicture(previousPath));
        *before = converter.m_srcRaster;
        const std::string path = WriteTempFile(c.name + ".bmp", c.bytes);
        const Refusal loaded = converter.LoadPictureChecked(path);
        EXPECT_EQ(loaded.Ok(), c.picture.has_value()) << loaded.Message();
        if (loaded && c.picture) {
            ExpectPicture(converter.m_srcRaster, converter.m_srcWidth, converter.m_srcHeight,
                          *c.picture, c.name);
        } else if (!loaded) {
            EXPECT_EQ(loaded.Message(), path + ": " + c.reason);
            EXPECT_EQ(converter.m_srcWidth, previous.width);
            EXPECT_EQ(converter.m_srcHeight, previous.height);
            EXPECT_TRUE(before->bytes == converter.m_srcRaster.bytes);
        }
        EXPECT_EQ(converter.LoadPicture(path), loaded.Ok());  // the desktop program's answer
    }
}

// The reader must stand on its own: a file may change between the size probe and the read, so
// ReadBmp called directly gives the same outcome and reason as LoadPicture for every file,
// whether the rows go through the reader's buffer or straight into the target. A refusal never
// sets the sizes.
TEST(BmpCorpus, ReaderWithoutTheProbeGivesTheSameOutcomes) {
    auto target = std::make_unique<PixelRaster>();
    for (const OnReadFailure mode : {OnReadFailure::KeepRaster, OnReadFailure::RasterMayChange}) {
        for (const BmpCorpusCase& c : BmpCorpus()) {
            SCOPED_TRACE(c.name + (mode == OnReadFailure::KeepRaster ? ", buffered" : ", direct"));
            int width = -7, height = -7;
            const Refusal loaded = ReadBmp(WriteTempFile(c.name + ".bmp", c.bytes), width, height,
                                           *target, kRasterWidth, mode);
            EXPECT_EQ(loaded.Ok(), c.picture.has_value());
            if (loaded && c.picture) {
                ExpectPicture(*target, width, height, *c.picture, c.name);
            } else if (!loaded) {
                EXPECT_EQ(loaded.Reason(), c.reason);
                EXPECT_EQ(width, -7);
                EXPECT_EQ(height, -7);
            }
        }
    }
}

}  // namespace

}  // namespace glyphoria

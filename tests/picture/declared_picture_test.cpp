// The canvas a picture file declares, read from its headers, is its real size for every kind
// the headers are read for, and a whole file is whole.
#include "picture/declared_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/bmp_fixture.h"
#include "tests/support/picture_files.h"

namespace glyphoria {

namespace {

// Has ImageMagick turn one small picture into many file formats and variants, then checks the size
// and completeness that ReadDeclaredPicture reports from the bytes of each. Each case pairs the
// conversion options with a target whose FORMAT prefix selects the writer, which is how BMP, BMP2
// and BMP3 differ under one extension. A last test covers bytes of no picture kind.
struct DeclaredCase {
    std::vector<std::string> options;
    const char* target;  // ImageMagick "FORMAT:file"
};

TEST(DeclaredPicture, CanvasIsTheRealSizeOfEveryKind) {
    const std::string source = WriteTempFile("declared-kinds/source.ppm", {});
    // The unequal sides expose swapped width and height, and 37 leaves rows uneven: 111 bytes of
    // 24-bit BMP are padded to 112, and 37 PBM bits take 5 bytes.
    Convert({"convert", "-seed", "4", "-size", "37x23", "plasma:", source});
    const DeclaredCase cases[] = {
        {{}, "PNG:picture.png"},
        {{}, "GIF:picture.gif"},
        {{"-define", "webp:lossless=true"}, "WEBP:lossless.webp"},
        {{"-quality", "80"}, "WEBP:lossy.webp"},
        {{"-alpha", "set", "-channel", "A", "-evaluate", "set", "50%"}, "WEBP:extended.webp"},
        {{}, "TIFF:picture.tif"},
        {{"-compress", "LZW"}, "TIFF:lzw.tif"},
        {{"-flip"}, "BMP3:picture.bmp"},
        {{"-type", "Palette", "-compress", "RLE"}, "BMP3:rle8.bmp"},
        {{"-type", "TrueColorAlpha"}, "BMP:bitfields.bmp"},
        {{"-type", "Palette"}, "BMP2:os2.bmp"},
        {{}, "PPM:picture.ppm"},
        {{"-depth", "16"}, "PPM:deep.ppm"},
        {{}, "PGM:picture.pgm"},
        {{}, "PBM:picture.pbm"},
        {{"-compress", "none"}, "PPM:text.ppm"},
    };
    for (const DeclaredCase& c : cases) {
        SCOPED_TRACE(c.target);
        const std::vector<std::uint8_t> bytes =
            ReadFileBytes(MakeWithImageMagick(source, c.options, c.target));
        const DeclaredPicture declared = ReadDeclaredPicture(bytes.data(), bytes.size());
        EXPECT_EQ(declared.canvas.width, 37);
        EXPECT_EQ(declared.canvas.height, 23);
        EXPECT_TRUE(declared.whole);
    }
}

TEST(DeclaredPicture, KindsLeftToTheirDecodersDeclareNothing) {
    const std::vector<std::uint8_t> text = {'h', 'i', '\n'};
    // Unrecognised bytes give width 0 yet count as whole, so whole alone does not mean that a
    // picture was found; the width has to be looked at too.
    const DeclaredPicture declared = ReadDeclaredPicture(text.data(), text.size());
    EXPECT_EQ(declared.canvas.width, 0);
    EXPECT_TRUE(declared.whole);
}

}  // namespace

}  // namespace glyphoria

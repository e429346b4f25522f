// Any bytes as a BMP file: LoadPicture must load a picture within the raster or refuse the file,
// saying why, leaving the previous picture untouched; ReadBmp on its own (as when the file changes
// after the size probe) must agree; whatever loaded must then scale and convert cleanly.
#include <algorithm>
#include <cstring>

#include "engine/bmp_reader.h"
#include "fuzz/fuzz_support.h"

namespace glyphoria {

namespace {

// A few single- and double-byte characters, so a conversion stays quick at any picture size.
constexpr char kSmallCharset[] = "#o.\xA8\x80\xA8\x7B";

// Width and height the conversion works on: enough for several bands and cells, small enough to
// keep the fuzzer fast on the largest picture.
constexpr int kMaxConvertedWidth = 112;
constexpr int kMaxConvertedHeight = 56;

CConverter& SetUp() {
    CConverter& converter = FuzzConverter();
    converter.ParseCharset(kSmallCharset);
    return converter;
}

bool SameRows(const PixelRaster& a, const PixelRaster& b, int width, int height) {
    for (int r = 0; r < height; ++r) {
        if (std::memcmp(a.Row(r), b.Row(r), static_cast<std::size_t>(width) * 3) != 0) return false;
    }
    return true;
}

void CheckLoad(CConverter& converter, const std::string& path) {
    static PixelRaster previous(0, 0);
    previous = converter.m_srcRaster;
    const int previousWidth = converter.m_srcWidth;
    const int previousHeight = converter.m_srcHeight;
    const Refusal refusal = converter.LoadPictureChecked(path);
    const bool loaded = refusal.Ok();
    const PixelRaster& source = converter.m_srcRaster;
    if (!loaded) {
        if (refusal.Reason().empty() || refusal.Path() != path) {
            FuzzFailure("a refusal that does not say why, or of which file");
        }
        if (converter.m_srcWidth != previousWidth || converter.m_srcHeight != previousHeight) {
            FuzzFailure("a refused file changed the picture size");
        }
        if (source.Width() != previous.Width() || source.Height() != previous.Height() ||
            previous.bytes != source.bytes) {
            FuzzFailure("a refused file changed the picture");
        }
    } else if (converter.m_srcWidth < 1 || converter.m_srcWidth > kRasterWidth ||
               converter.m_srcHeight < 1 || converter.m_srcHeight > kRasterHeight ||
               converter.m_srcWidth > source.Width() || converter.m_srcHeight > source.Height()) {
        FuzzFailure("a loaded picture lies outside the raster");
    }

    // The reader on its own, into a raster of the desktop limits.
    static PixelRaster direct(kRasterWidth, kRasterHeight);
    int width = 0, height = 0;
    if (ReadBmp(path, width, height, direct, kRasterWidth).Ok() != loaded) {
        FuzzFailure("ReadBmp and LoadPicture disagree");
    }
    if (loaded && (width != converter.m_srcWidth || height != converter.m_srcHeight ||
                   !SameRows(direct, source, width, height))) {
        FuzzFailure("ReadBmp and LoadPicture read different pictures");
    }
}

void ScaleAndConvert(CConverter& converter) {
    const double xRate =
        std::min(1.0, double{kMaxConvertedWidth} / std::max(converter.m_srcWidth, 1));
    const double yRate =
        std::min(1.0, double{kMaxConvertedHeight} / std::max(converter.m_srcHeight, 1));
    converter.m_xRate = xRate;
    converter.m_yRate = yRate;
    if (!converter.Scale()) FuzzFailure("scaling failed");
    if (converter.m_scaledWidth > kMaxConvertedWidth ||
        converter.m_scaledHeight > kMaxConvertedHeight) {
        FuzzFailure("the scaled picture is larger than its rates allow");
    }
    ConvertAndCheck(converter);
}

}  // namespace

}  // namespace glyphoria

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace glyphoria;
    static CConverter& converter = SetUp();
    static MemoryFile file;
    file.Replace(data, size);
    CheckLoad(converter, file.Path());
    ScaleAndConvert(converter);
    return 0;
}

// artscore: renders escape-coded colour text with the project's font block and a reader's
// palette and scores it against the picture it was made from.
//
//   artscore [--encoding gbk|utf8] [--palette PALETTE] [--render OUT.bmp] ART PICTURE.bmp
//
// The picture (a BMP file the converter reads) is resized by area average to the art's pixel
// size. The art is drawn in the palette glyphoria-cli's --palette names (a palette's name, such as
// chafa for the one chafa assumes, or 16 #rrggbb colours); ours, the default, is pcman, the
// converter's own. Prints one line: "de2000=... blurred_de2000=... lightness_ssim=... size=WxH
// unknown=N", where N counts characters without a shape (drawn as background). Exit status 2 on bad
// usage, 1 when a file cannot be read or written.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "engine/bmp_reader.h"
#include "engine/bmp_writer.h"
#include "glyphoria/glyphoria.hpp"
#include "library/conversion_settings.h"
#include "res/font_block.h"
#include "tools/artscore/art_score.h"

namespace glyphoria {

namespace {

struct Options {
    std::optional<ArtEncoding> encoding;
    Palette palette = g_palette;
    std::string renderPath;
    std::string artPath;
    std::string picturePath;
};

// A palette as glyphoria-cli's --palette reads it, "ours" being the converter's own (pcman).
bool ReadPalette(const std::string& value, Palette& palette) {
    ConversionSettings settings;
    const std::string refusal =
        ApplyOption(settings, "palette", value == "ours" ? kDefaultPaletteName : value, "--");
    if (!refusal.empty()) {
        std::fprintf(stderr, "artscore: %s\n", refusal.c_str());
        return false;
    }
    palette = EnginePalette(*settings.palette);
    return true;
}

bool ParseOptions(int argc, char** argv, Options& options) {
    int i = 1;
    for (; i + 1 < argc && argv[i][0] == '-' && argv[i][1] == '-'; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--encoding" && (value == "gbk" || value == "utf8")) {
            options.encoding = value == "gbk" ? ArtEncoding::Gbk : ArtEncoding::Utf8;
        } else if (name == "--palette") {
            if (!ReadPalette(value, options.palette)) return false;
        } else if (name == "--render") {
            options.renderPath = value;
        } else {
            return false;
        }
    }
    if (argc - i != 2) return false;
    options.artPath = argv[i];
    options.picturePath = argv[i + 1];
    return true;
}

bool WritePicture(const std::string& path, const RgbImage& image) {
    if (image.width > kRasterWidth || image.height > kRasterHeight) return false;
    auto raster = std::make_unique<PixelRaster>();
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            std::uint8_t* pixel = raster->Pixel(y, x);
            for (int c = 0; c < 3; ++c)
                pixel[2 - c] = image.rgb[(std::size_t(y) * image.width + x) * 3 + c];
        }
    }
    return WriteBmp(path, image.width, image.height, *raster, kRasterWidth).Ok();
}

}  // namespace

}  // namespace glyphoria

int main(int argc, char** argv) {
    using namespace glyphoria;
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fputs(
            "usage: artscore [--encoding gbk|utf8] [--palette ours|NAME|#rrggbb,...] "
            "[--render OUT.bmp] ART PICTURE.bmp\n",
            stderr);
        return 2;
    }
    std::ifstream file(options.artPath, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "artscore: cannot read %s\n", options.artPath.c_str());
        return 1;
    }
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const auto picture = ReadPicture(options.picturePath);
    if (!picture) {
        std::fprintf(stderr, "artscore: cannot read the BMP picture %s\n",
                     options.picturePath.c_str());
        return 1;
    }
    const ArtText text = ParseArtText(bytes, options.encoding.value_or(GuessEncoding(bytes)));
    const RenderedArt art = RenderArt(text, BuiltInFontBlock(), options.palette);
    if (!options.renderPath.empty() && !WritePicture(options.renderPath, art.image)) {
        std::fprintf(stderr, "artscore: cannot write %s\n", options.renderPath.c_str());
        return 1;
    }
    const ArtScore score =
        ScoreArt(art.image, ResizeByAreaAverage(*picture, art.image.width, art.image.height));
    std::printf("de2000=%.3f blurred_de2000=%.3f lightness_ssim=%.4f size=%dx%d unknown=%d\n",
                score.meanDe2000, score.blurredDe2000, score.lightnessSsim, art.image.width,
                art.image.height, art.unknownCharacters);
    return 0;
}

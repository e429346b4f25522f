// glyphoria_bench_jpeg_scaling: how far a JPEG may be shrunk while libjpeg-turbo decodes it (in
// steps of M/8) before the area average makes the fitted picture, measured against the fitted
// picture of the whole decode. For each file and art width it prints the PSNR and the times of
// decode and fit (the fit on the pool's threads, as the decoders run it) for: the whole decode;
// 1/2, 1/4 or 1/8 as far as the fitted size allows (what the JPEG decoder does); and the
// smallest M/8 that leaves the decoded picture at least 1, 1.5 or 2 times the fitted size.
//
//   glyphoria_bench_jpeg_scaling [--rounds N] FILE.jpg...
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// clang-format off
#include <jpeglib.h>
// clang-format on

#include "engine/converter.h"
#include "picture/picture_fit.h"
#include "picture/pool_stripes.h"

namespace glyphoria {

namespace {

struct Decoded {
    PictureSize size;
    std::vector<std::uint8_t> rgb;
};

// The picture decoded at scale/8 (RGB), or empty when libjpeg cannot.
Decoded DecodeAt(const std::vector<std::uint8_t>& file, int scale) {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    info.scale_num = static_cast<unsigned>(scale);
    info.scale_denom = 8;
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    Decoded decoded{{static_cast<int>(info.output_width), static_cast<int>(info.output_height)},
                    {}};
    const std::size_t rowBytes = std::size_t(decoded.size.width) * 3;
    decoded.rgb.resize(rowBytes * decoded.size.height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = decoded.rgb.data() + info.output_scanline * rowBytes;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return decoded;
}

PictureSize StoredSize(const std::vector<std::uint8_t>& file) {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    const PictureSize size{static_cast<int>(info.image_width), static_cast<int>(info.image_height)};
    jpeg_destroy_decompress(&info);
    return size;
}

struct Seconds {
    double decode = 0, fit = 0;
};

// Decoded at scale/8 and fitted for `art` on the pool's threads, as the decoders do.
std::vector<std::uint8_t> DecodeAndFit(const std::vector<std::uint8_t>& file, int scale,
                                       PictureSize stored, ArtPixels art, Seconds& seconds) {
    const auto start = std::chrono::steady_clock::now();
    Decoded decoded = DecodeAt(file, scale);
    const auto decodedAt = std::chrono::steady_clock::now();
    const PictureSize target = FittedSize(stored, art);
    RgbPicture picture{decoded.size.width, decoded.size.height, stored.width, stored.height,
                       std::move(decoded.rgb)};
    FitPicture(picture, art, PoolStripes());
    const auto end = std::chrono::steady_clock::now();
    seconds.decode = std::chrono::duration<double>(decodedAt - start).count();
    seconds.fit = std::chrono::duration<double>(end - decodedAt).count();
    if (picture.width != target.width || picture.height != target.height) {
        std::fprintf(stderr, "scale %d/8 fits to %dx%d, not %dx%d\n", scale, picture.width,
                     picture.height, target.width, target.height);
    }
    return picture.rgb;
}

double Psnr(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size() || a.empty()) return 0;
    double squares = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const double d = double(a[i]) - double(b[i]);
        squares += d * d;
    }
    const double mse = squares / double(a.size());
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

// The smallest M of M/8 whose decoded size is at least `factor` times `need` on both sides.
int SmallestScale(PictureSize stored, PictureSize need, double factor) {
    for (int m = 1; m < 8; ++m) {
        const auto side = [m](int length) { return (std::int64_t{length} * m + 7) / 8; };
        if (double(side(stored.width)) >= factor * need.width &&
            double(side(stored.height)) >= factor * need.height) {
            return m;
        }
    }
    return 8;
}

}  // namespace

}  // namespace glyphoria

int main(int argc, char** argv) {
    using namespace glyphoria;
    int rounds = 3;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            rounds = std::atoi(argv[++i]);
        } else {
            files.emplace_back(argv[i]);
        }
    }
    if (files.empty() || rounds < 1) {
        std::fputs("usage: glyphoria_bench_jpeg_scaling [--rounds N] FILE.jpg...\n", stderr);
        return 2;
    }
    const int columnsList[] = {40, 80, 143, 200, 320, 500, 571, 640, 1000};
    std::printf("%-24s %6s %-10s %9s %5s %7s %10s %7s\n", "file", "cols", "method", "decoded",
                "M/8", "PSNR", "decode ms", "fit ms");
    for (const std::string& path : files) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)),
                                             std::istreambuf_iterator<char>());
        const PictureSize stored = StoredSize(file);
        const std::string name = path.substr(path.find_last_of('/') + 1);
        for (const int columns : columnsList) {
            const ArtPixels art{columns * kHalfCellWidth, 0};
            const PictureSize need = FittedSize(stored, art);
            if (need.width == stored.width) continue;  // nothing to shrink
            struct Method {
                const char* name;
                int scale;
            };
            const int today = 8 / JpegReduction(stored, false, art);
            const Method methods[] = {
                {"whole", 8},
                {"1/2^k", today},
                {"M/8 x1", SmallestScale(stored, need, 1.0)},
                {"M/8 x1.5", SmallestScale(stored, need, 1.5)},
                {"M/8 x2", SmallestScale(stored, need, 2.0)},
            };
            Seconds seconds;
            const std::vector<std::uint8_t> reference = DecodeAndFit(file, 8, stored, art, seconds);
            for (const Method& method : methods) {
                Seconds best{1e9, 1e9};
                std::vector<std::uint8_t> fitted;
                for (int round = 0; round < rounds; ++round) {
                    fitted = DecodeAndFit(file, method.scale, stored, art, seconds);
                    best.decode = std::min(best.decode, seconds.decode);
                    best.fit = std::min(best.fit, seconds.fit);
                }
                const auto side = [&](int length) {
                    return (std::int64_t{length} * method.scale + 7) / 8;
                };
                const std::string decoded =
                    std::to_string(side(stored.width)) + "x" + std::to_string(side(stored.height));
                std::printf("%-24s %6d %-10s %9s %5d %7.2f %10.2f %7.2f\n", name.c_str(), columns,
                            method.name, decoded.c_str(), method.scale, Psnr(fitted, reference),
                            best.decode * 1000, best.fit * 1000);
            }
        }
    }
    return 0;
}

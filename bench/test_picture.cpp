#include "bench/test_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace glyphoria {

namespace {

struct Disc {
    double cx, cy, radius;
    double r, g, b;
};

constexpr Disc kDiscs[] = {
    {620, 120, 70, 255, 220, 90}, {180, 420, 150, 40, 150, 60}, {470, 470, 120, 120, 80, 40},
    {330, 250, 60, 200, 60, 70},  {720, 430, 90, 70, 90, 200},  {90, 130, 45, 230, 230, 230},
};

// Grain in -12 .. 12, the same for the same pixel in every run.
int Grain(int x, int y) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<int>(h % 25) - 12;
}

std::uint8_t Channel(double value, int grain) {
    return static_cast<std::uint8_t>(std::clamp(static_cast<int>(value) + grain, 0, 255));
}

}  // namespace

void PaintTestPicture(PixelRaster& raster) {
    for (int y = 0; y < kTestPictureHeight; ++y) {
        for (int x = 0; x < kTestPictureWidth; ++x) {
            const double t = y / double(kTestPictureHeight);
            double r = 60 + 120 * t + 40 * std::sin(x / 97.0);
            double g = 110 + 60 * std::sin(x / 151.0 + y / 83.0);
            double b = 200 - 150 * t + 30 * std::cos(y / 41.0);
            for (const Disc& d : kDiscs) {
                const double distance = std::hypot(x - d.cx, y - d.cy) / d.radius;
                if (distance > 1.0) continue;
                const double shade = 1.0 - 0.6 * distance * distance;
                r = d.r * shade;
                g = d.g * shade;
                b = d.b * shade;
            }
            std::uint8_t* pixel = raster.Pixel(y, x);
            pixel[0] = Channel(b, Grain(x, y));
            pixel[1] = Channel(g, Grain(x + 1, y));
            pixel[2] = Channel(r, Grain(x, y + 1));
        }
    }
}

}  // namespace glyphoria

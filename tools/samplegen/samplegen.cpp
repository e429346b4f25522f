// Draws the bundled sample picture: a sky gradient with a sun, hills, a smiling face of bright
// colours and a row of colour bars. Deterministic, so the file in samples/ can be made again.
//   samplegen OUTPUT.bmp
#include <cmath>
#include <cstdio>

#include "engine/bmp_writer.h"

namespace glyphoria {

namespace {

constexpr int kWidth = 560;
constexpr int kHeight = 392;

struct Rgb {
    double r, g, b;
};

// t is not limited to 0..1: beyond that the colour runs on past b, and Put clamps the result.
Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Pixel takes the row first, and the bytes go in as blue, green, red. Clamping must come before
// the cast: a red of 284 would otherwise wrap to 28.
void Put(PixelRaster& raster, int x, int y, Rgb c) {
    std::uint8_t* p = raster.Pixel(y, x);
    p[0] = static_cast<std::uint8_t>(std::lround(std::fmin(255.0, std::fmax(0.0, c.b))));
    p[1] = static_cast<std::uint8_t>(std::lround(std::fmin(255.0, std::fmax(0.0, c.g))));
    p[2] = static_cast<std::uint8_t>(std::lround(std::fmin(255.0, std::fmax(0.0, c.r))));
}

bool InEllipse(double x, double y, double cx, double cy, double rx, double ry) {
    const double dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

Rgb Background(int x, int y) {
    const Rgb skyTop{30, 60, 160}, skyBottom{250, 170, 90};
    Rgb c = Mix(skyTop, skyBottom, y / 260.0);
    if (InEllipse(x, y, 470, 70, 42, 42)) c = {255, 230, 60};  // the sun
    // The two waves keep the edge between rows 263 and 337, so sky can show below row 260, where
    // its mix factor exceeds 1.
    const double hill = 300 + 25 * std::sin(x / 55.0) + 12 * std::sin(x / 17.0);
    if (y > hill) c = Mix(Rgb{40, 150, 60}, Rgb{10, 70, 30}, (y - hill) / 100.0);
    return c;
}

// The first match wins, so features are tested before the skin gradient and pixels outside the
// head keep `under`.
Rgb Face(int x, int y, Rgb under) {
    const double cx = 210, cy = 190;
    if (!InEllipse(x, y, cx, cy, 120, 120)) return under;
    // Pupils are tested only inside the whites, which clips them there; both sit 4 right and 5
    // down of their eye's centre.
    if (InEllipse(x, y, cx - 42, cy - 35, 18, 26) || InEllipse(x, y, cx + 42, cy - 35, 18, 26)) {
        return InEllipse(x, y, cx - 38, cy - 30, 8, 10) || InEllipse(x, y, cx + 46, cy - 30, 8, 10)
                   ? Rgb{20, 20, 20}
                   : Rgb{255, 255, 255};
    }
    if (InEllipse(x, y, cx, cy + 5, 14, 20)) return {230, 90, 40};  // nose
    // A crescent: one ellipse minus a slightly wider one 20 pixels higher. At x = 210 it covers
    // rows 256 to 275.
    const bool inSmile =
        InEllipse(x, y, cx, cy + 30, 70, 55) && !InEllipse(x, y, cx, cy + 10, 75, 55);
    if (inSmile && y > cy + 30) return {200, 20, 40};
    if (InEllipse(x, y, cx - 75, cy + 20, 20, 12) || InEllipse(x, y, cx + 75, cy + 20, 20, 12)) {
        return {255, 120, 160};  // cheeks
    }
    return Mix(Rgb{255, 225, 40}, Rgb{250, 160, 20}, (y - (cy - 120)) / 240.0);
}

Rgb ColourBars(int x, Rgb under, int y) {
    static const Rgb kBars[] = {{255, 0, 0},   {255, 160, 0}, {255, 255, 0}, {0, 200, 0},
                                {0, 220, 220}, {0, 60, 255},  {160, 0, 255}, {255, 255, 255}};
    // These limits also keep the index in range: x = 380 gives bar 0, x = 539 gives bar 7.
    if (y < 350 || x < 380 || x >= 540) return under;
    return kBars[(x - 380) / 20];
}

}  // namespace

}  // namespace glyphoria

int main(int argc, char** argv) {
    using namespace glyphoria;
    if (argc != 2) {
        std::fprintf(stderr, "usage: samplegen OUTPUT.bmp\n");
        return 2;
    }
    static PixelRaster raster;
    // The innermost call is the bottom layer; each outer one replaces it or passes it through.
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            Put(raster, x, y, ColourBars(x, Face(x, y, Background(x, y)), y));
    }
    if (!WriteBmp(argv[1], kWidth, kHeight, raster, kRasterWidth)) {
        std::fprintf(stderr, "samplegen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}

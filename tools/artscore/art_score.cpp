#include "tools/artscore/art_score.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/bmp_reader.h"
#include "engine/color_science.h"

namespace glyphoria {

namespace {

// A picture as floating-point planes, channel-major.
struct Planes {
    int width = 0;
    int height = 0;
    std::vector<double> values[3];
};

Planes ToPlanes(const RgbImage& image, bool linear) {
    Planes planes{image.width, image.height, {}};
    for (int c = 0; c < 3; ++c) {
        planes.values[c].resize(image.rgb.size() / 3);
        for (std::size_t i = 0; i < planes.values[c].size(); ++i) {
            const double byte = image.rgb[i * 3 + c];
            planes.values[c][i] = linear ? SrgbToLinear(byte) : byte;
        }
    }
    return planes;
}

std::vector<double> GaussianKernel(double sigma) {
    const int radius = static_cast<int>(std::ceil(3.0 * sigma));
    std::vector<double> kernel(2 * radius + 1);
    for (int i = -radius; i <= radius; ++i)
        kernel[i + radius] = std::exp(-i * i / (2 * sigma * sigma));
    return kernel;
}

// Separable blur of one plane; the window is cut at the edges and renormalised.
std::vector<double> Blur(const std::vector<double>& plane, int width, int height, double sigma) {
    const std::vector<double> kernel = GaussianKernel(sigma);
    const int radius = static_cast<int>(kernel.size() / 2);
    const auto pass = [&](const std::vector<double>& in, bool horizontal) {
        std::vector<double> out(in.size());
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                double sum = 0;
                double weight = 0;
                for (int i = -radius; i <= radius; ++i) {
                    const int xs = horizontal ? x + i : x;
                    const int ys = horizontal ? y : y + i;
                    if (xs < 0 || xs >= width || ys < 0 || ys >= height) continue;
                    sum += kernel[i + radius] * in[ys * width + xs];
                    weight += kernel[i + radius];
                }
                out[y * width + x] = sum / weight;
            }
        }
        return out;
    };
    return pass(pass(plane, true), false);
}

std::vector<Lab> ToLab(const Planes& encoded) {
    std::vector<Lab> lab(encoded.values[0].size());
    for (std::size_t i = 0; i < lab.size(); ++i)
        lab[i] = SrgbToLab(encoded.values[0][i], encoded.values[1][i], encoded.values[2][i]);
    return lab;
}

double MeanDe2000(const std::vector<Lab>& a, const std::vector<Lab>& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += Ciede2000(a[i], b[i]);
    return a.empty() ? 0 : sum / static_cast<double>(a.size());
}

Planes BlurredEncoded(const RgbImage& image, double sigma) {
    Planes planes = ToPlanes(image, true);
    for (auto& plane : planes.values) {
        plane = Blur(plane, image.width, image.height, sigma);
        for (double& v : plane) v = LinearToSrgb(v);
    }
    return planes;
}

double LightnessSsim(const std::vector<Lab>& a, const std::vector<Lab>& b, int width, int height) {
    constexpr double kSigma = 1.5;
    constexpr double kC1 = (0.01 * 100) * (0.01 * 100);
    constexpr double kC2 = (0.03 * 100) * (0.03 * 100);
    std::vector<double> x(a.size()), y(a.size()), xx(a.size()), yy(a.size()), xy(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        x[i] = a[i].l;
        y[i] = b[i].l;
        xx[i] = x[i] * x[i];
        yy[i] = y[i] * y[i];
        xy[i] = x[i] * y[i];
    }
    const auto mx = Blur(x, width, height, kSigma), my = Blur(y, width, height, kSigma);
    const auto sxx = Blur(xx, width, height, kSigma), syy = Blur(yy, width, height, kSigma);
    const auto sxy = Blur(xy, width, height, kSigma);
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const double varX = sxx[i] - mx[i] * mx[i];
        const double varY = syy[i] - my[i] * my[i];
        const double cov = sxy[i] - mx[i] * my[i];
        sum += (2 * mx[i] * my[i] + kC1) * (2 * cov + kC2) /
               ((mx[i] * mx[i] + my[i] * my[i] + kC1) * (varX + varY + kC2));
    }
    return a.empty() ? 1 : sum / static_cast<double>(a.size());
}

// For every target index along one axis, the source indices it covers and their shares.
struct Coverage {
    int first;
    std::vector<double> weights;
};

std::vector<Coverage> AxisCoverage(int source, int target) {
    std::vector<Coverage> axis(target);
    const double step = static_cast<double>(source) / target;
    for (int t = 0; t < target; ++t) {
        const double begin = t * step;
        const double end = (t + 1) * step;
        axis[t].first = static_cast<int>(begin);
        for (int s = axis[t].first; s < source && s < end; ++s) {
            axis[t].weights.push_back((std::min<double>(s + 1, end) - std::max<double>(s, begin)) /
                                      step);
        }
    }
    return axis;
}

}  // namespace

RgbImage ResizeByAreaAverage(const RgbImage& picture, int width, int height) {
    RgbImage out{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 3)};
    if (picture.width <= 0 || picture.height <= 0) return out;
    const auto columns = AxisCoverage(picture.width, width);
    const auto rows = AxisCoverage(picture.height, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double sum[3] = {0, 0, 0};
            for (std::size_t j = 0; j < rows[y].weights.size(); ++j) {
                for (std::size_t i = 0; i < columns[x].weights.size(); ++i) {
                    const double w = rows[y].weights[j] * columns[x].weights[i];
                    const std::size_t at = (std::size_t(rows[y].first + int(j)) * picture.width +
                                            columns[x].first + int(i)) *
                                           3;
                    for (int c = 0; c < 3; ++c) sum[c] += w * picture.rgb[at + c];
                }
            }
            for (int c = 0; c < 3; ++c)
                out.rgb[(std::size_t(y) * width + x) * 3 + c] =
                    static_cast<std::uint8_t>(std::clamp(std::lround(sum[c]), 0L, 255L));
        }
    }
    return out;
}

ArtScore ScoreArt(const RgbImage& art, const RgbImage& picture) {
    ArtScore score;
    const std::vector<Lab> artLab = ToLab(ToPlanes(art, false));
    const std::vector<Lab> pictureLab = ToLab(ToPlanes(picture, false));
    score.meanDe2000 = MeanDe2000(artLab, pictureLab);
    constexpr double kDistanceBlur = 3.0;
    score.blurredDe2000 = MeanDe2000(ToLab(BlurredEncoded(art, kDistanceBlur)),
                                     ToLab(BlurredEncoded(picture, kDistanceBlur)));
    score.lightnessSsim = LightnessSsim(artLab, pictureLab, art.width, art.height);
    return score;
}

std::optional<RgbImage> ReadPicture(const std::string& path) {
    auto raster = std::make_unique<PixelRaster>();
    int width = 0;
    int height = 0;
    if (!ReadBmp(path, width, height, *raster, kRasterWidth)) return std::nullopt;
    RgbImage image{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 3)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* pixel = raster->Pixel(y, x);  // blue, green, red
            for (int c = 0; c < 3; ++c)
                image.rgb[(std::size_t(y) * width + x) * 3 + c] = pixel[2 - c];
        }
    }
    return image;
}

}  // namespace glyphoria

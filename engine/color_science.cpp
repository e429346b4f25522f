#include "engine/color_science.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace glyphoria {

namespace {

constexpr double kPi = std::numbers::pi;

struct Xyz {
    double x;
    double y;
    double z;
};

Xyz SrgbToXyz(double red, double green, double blue) {
    const double r = SrgbToLinear(red);
    const double g = SrgbToLinear(green);
    const double b = SrgbToLinear(blue);
    return {0.4124564 * r + 0.3575761 * g + 0.1804375 * b,
            0.2126729 * r + 0.7151522 * g + 0.0721750 * b,
            0.0193339 * r + 0.1191920 * g + 0.9503041 * b};
}

double LabCurve(double t) {
    constexpr double kEpsilon = 216.0 / 24389.0;
    constexpr double kKappa = 24389.0 / 27.0;
    return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0) / 116.0;
}

Lab XyzToLab(const Xyz& xyz) {
    constexpr double kWhiteX = 0.95047;
    constexpr double kWhiteY = 1.0;
    constexpr double kWhiteZ = 1.08883;
    const double fx = LabCurve(xyz.x / kWhiteX);
    const double fy = LabCurve(xyz.y / kWhiteY);
    const double fz = LabCurve(xyz.z / kWhiteZ);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double Degrees(double radians) {
    return radians * 180.0 / kPi;
}
double Radians(double degrees) {
    return degrees * kPi / 180.0;
}

// Hue angle in degrees 0..360 of (a, b); 0 for a neutral colour.
double HueDegrees(double a, double b) {
    if (a == 0.0 && b == 0.0) return 0.0;
    const double h = Degrees(std::atan2(b, a));
    return h < 0.0 ? h + 360.0 : h;
}

}  // namespace

double SrgbToLinear(double channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double LinearToSrgb(double linear) {
    const double c = std::clamp(linear, 0.0, 1.0);
    return 255.0 * (c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055);
}

Lab SrgbToLab(double red, double green, double blue) {
    return XyzToLab(SrgbToXyz(red, green, blue));
}

double Ciede2000(const Lab& first, const Lab& second, double lightnessWeight) {
    const double c1 = std::hypot(first.a, first.b);
    const double c2 = std::hypot(second.a, second.b);
    const double meanC7 = std::pow((c1 + c2) / 2.0, 7.0);
    const double g = 0.5 * (1.0 - std::sqrt(meanC7 / (meanC7 + std::pow(25.0, 7.0))));
    const double a1 = (1.0 + g) * first.a;
    const double a2 = (1.0 + g) * second.a;
    const double c1p = std::hypot(a1, first.b);
    const double c2p = std::hypot(a2, second.b);
    const double h1 = HueDegrees(a1, first.b);
    const double h2 = HueDegrees(a2, second.b);

    const double deltaL = second.l - first.l;
    const double deltaC = c2p - c1p;
    double deltaH = 0.0;
    if (c1p * c2p != 0.0) {
        deltaH = h2 - h1;
        if (deltaH > 180.0) deltaH -= 360.0;
        if (deltaH < -180.0) deltaH += 360.0;
    }
    const double deltaBigH = 2.0 * std::sqrt(c1p * c2p) * std::sin(Radians(deltaH / 2.0));

    const double meanL = (first.l + second.l) / 2.0;
    const double meanC = (c1p + c2p) / 2.0;
    double meanH = h1 + h2;
    if (c1p * c2p != 0.0) {
        if (std::fabs(h1 - h2) <= 180.0) {
            meanH /= 2.0;
        } else {
            meanH = meanH < 360.0 ? (meanH + 360.0) / 2.0 : (meanH - 360.0) / 2.0;
        }
    }
    const double t =
        1.0 - 0.17 * std::cos(Radians(meanH - 30.0)) + 0.24 * std::cos(Radians(2.0 * meanH)) +
        0.32 * std::cos(Radians(3.0 * meanH + 6.0)) - 0.20 * std::cos(Radians(4.0 * meanH - 63.0));
    const double meanL50 = (meanL - 50.0) * (meanL - 50.0);
    const double sL = 1.0 + 0.015 * meanL50 / std::sqrt(20.0 + meanL50);
    const double sC = 1.0 + 0.045 * meanC;
    const double sH = 1.0 + 0.015 * meanC * t;
    const double meanC7p = std::pow(meanC, 7.0);
    const double rC = 2.0 * std::sqrt(meanC7p / (meanC7p + std::pow(25.0, 7.0)));
    const double deltaTheta = 30.0 * std::exp(-std::pow((meanH - 275.0) / 25.0, 2.0));
    const double rT = -std::sin(Radians(2.0 * deltaTheta)) * rC;

    const double l = deltaL * lightnessWeight / sL;
    const double c = deltaC / sC;
    const double h = deltaBigH / sH;
    return std::sqrt(l * l + c * c + h * h + rT * c * h);
}

Lab LinearToOklab(double r, double g, double b) {
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

Lab SrgbToOklab(double red, double green, double blue) {
    const Lab lab = LinearToOklab(SrgbToLinear(red), SrgbToLinear(green), SrgbToLinear(blue));
    return {100.0 * lab.l, 100.0 * lab.a, 100.0 * lab.b};
}

Lab SrgbToDin99d(double red, double green, double blue) {
    Xyz xyz = SrgbToXyz(red, green, blue);
    xyz.x = 1.12 * xyz.x - 0.12 * xyz.z;
    const Lab lab = XyzToLab(xyz);
    const double angle = Radians(50.0);
    const double e = lab.a * std::cos(angle) + lab.b * std::sin(angle);
    const double f = 1.14 * (lab.b * std::cos(angle) - lab.a * std::sin(angle));
    const double chroma = 22.5 * std::log(1.0 + 0.06 * std::hypot(e, f));
    const double hue = std::atan2(f, e) + angle;
    return {325.22 * std::log(1.0 + 0.0036 * lab.l), chroma * std::cos(hue),
            chroma * std::sin(hue)};
}

double Euclidean(const Lab& first, const Lab& second) {
    return std::sqrt((first.l - second.l) * (first.l - second.l) +
                     (first.a - second.a) * (first.a - second.a) +
                     (first.b - second.b) * (first.b - second.b));
}

}  // namespace glyphoria

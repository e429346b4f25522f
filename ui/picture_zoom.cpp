/*
 * Computes zoom factors and zoomed sizes without keeping state: the caller holds the factor, steps
 * or fits it here, then applies it with Zoomed.
 */
#include "ui/picture_zoom.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace glyphoria {

namespace {

// Must stay in ascending order, since both searches stop at the first match.
constexpr std::array<double, 15> kSteps{1.0 / 8, 1.0 / 4, 1.0 / 3, 1.0 / 2, 1.0,  2.0,  3.0, 4.0,
                                        5.0,     6.0,     8.0,     10.0,    12.0, 14.0, 16.0};

int ZoomedSide(int side, double factor) {
    if (side <= 0) return 0;
    // The small addition keeps a product that lands just under a whole number from losing a pixel.
    // A side of 5 at 1/8 gives 0.625, which is raised to 1.
    return std::max(1, static_cast<int>(std::floor(side * factor + 1e-9)));
}

}  // namespace

double ZoomedIn(double factor) {
    // The factor need not be a step: 0.7 goes to 1.0 here and to 0.5 in ZoomedOut. The tolerance
    // keeps a factor equal to a step from returning itself.
    for (double step : kSteps)
        if (step > factor + 1e-9) return step;
    return kSteps.back();
}

double ZoomedOut(double factor) {
    for (auto step = kSteps.rbegin(); step != kSteps.rend(); ++step)
        if (*step < factor - 1e-9) return *step;
    return kSteps.front();
}

double FitZoom(QSize content, QSize room) {
    if (content.width() <= 0 || content.height() <= 0) return zoom::kActualSize;
    // The tighter side decides: content 400 x 300 in room 1000 x 700 gives 2.5 and 2.33, so the
    // factor becomes 2.
    const double fits = std::min(double(std::max(room.width(), 1)) / content.width(),
                                 double(std::max(room.height(), 1)) / content.height());
    // Whole factors keep every picture pixel the same square.
    const double factor = fits >= 1.0 ? std::floor(fits) : fits;
    return std::clamp(factor, zoom::kSmallest, zoom::kLargest);
}

QSize Zoomed(QSize size, double factor) {
    return {ZoomedSide(size.width(), factor), ZoomedSide(size.height(), factor)};
}

}  // namespace glyphoria

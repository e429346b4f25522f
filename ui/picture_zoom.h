// The zoom of the picture area: a factor on the picture's pixels, drawn with the nearest pixel
// so that the character cells stay crisp. Zooming in and out goes through fixed steps (whole
// factors above 1, so every picture pixel becomes the same square); fitting picks the largest
// factor at which the pictures fit a given room, a whole one when that is 1 or more.
#pragma once

#include <QSize>

namespace glyphoria {

namespace zoom {
inline constexpr double kActualSize = 1.0;
inline constexpr double kSmallest = 1.0 / 8;
inline constexpr double kLargest = 16.0;
}  // namespace zoom

// The next step above `factor` (the largest step stays).
double ZoomedIn(double factor);
// The next step below `factor` (the smallest step stays).
double ZoomedOut(double factor);
// The factor at which `content` (the pictures at 1:1) fits `room`; 1:1 for an empty content.
double FitZoom(QSize content, QSize room);
// `size` at `factor`, each side rounded down but at least 1 pixel for a non-empty side.
QSize Zoomed(QSize size, double factor);

}  // namespace glyphoria

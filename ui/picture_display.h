// The picture area of the main form: 800 x 600 pixels at (10, 120), showing the loaded, the
// grid or the ascii picture, with the window colour where the picture does not reach.
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QSize>

#include "engine/raster.h"

namespace glyphoria {

class CConverter;

namespace display {
inline constexpr int kNone = -1;
inline constexpr int kLoaded = 0;
inline constexpr int kGrid = 1;
inline constexpr int kAscii = 2;
inline constexpr QPoint kOrigin{10, 120};
}  // namespace display

// Rebuilds the display buffer for the view mode; false (buffer untouched) for a mode that shows
// nothing. Grid mode draws pure red over the top row of every band and the left column of
// every half-width cell.
bool BuildDisplay(int viewMode, const CConverter& converter, QColor windowColor);

// The display buffer, top row first, 3 bytes per pixel (blue, green, red).
const QImage& DisplayImage();

// The scaled picture with the grid lines of grid mode, whole at any size (for the larger art,
// beyond the display buffer).
QImage GridImage(const CConverter& converter);

// The size of the picture the mode shows (0 x 0 when none).
QSize ShownPictureSize(int viewMode, const CConverter& converter);

}  // namespace glyphoria

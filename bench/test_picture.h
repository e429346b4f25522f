// A deterministic photograph-like 800 x 600 picture for the benchmarks: soft gradients, shaded
// round shapes with hard edges, and fine grain, so that cells hold the mix of flat areas, edges
// and noise that real pictures give.
#pragma once

#include "engine/raster.h"

namespace glyphoria {

constexpr int kTestPictureWidth = 800;
constexpr int kTestPictureHeight = 600;

// Paints the picture into the top-left corner of `raster`, which must be at least
// kTestPictureWidth x kTestPictureHeight.
void PaintTestPicture(PixelRaster& raster);

}  // namespace glyphoria

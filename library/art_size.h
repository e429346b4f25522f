// Art size in characters. The engine sizes art by scale rates; these turn a size in columns and
// rows into the rates that give it. One rate serves both directions, so the art keeps the
// picture's aspect with 7 x 14-pixel cells. A column is a half-cell, so columns come in pairs.
#pragma once

#include "glyphoria/glyphoria.hpp"  // ArtSizeRequest, kMaxArtColumns, kMaxArtRows

namespace glyphoria {

struct ScaleRates {
    double x = 1.0;
    double y = 1.0;
};

// The rates that make the largest art within `request` for a picture of the given size (offsets
// included). With only columns the art is exactly that wide, with only rows exactly that high.
ScaleRates RatesForArtSize(int pictureWidth, int pictureHeight, const ArtSizeRequest& request);

}  // namespace glyphoria

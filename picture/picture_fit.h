// Shrinking a picture that is larger than 800 x 600 to fit inside it, keeping its aspect; or,
// for art that needs more pixels than that, only as far as the art needs.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "picture/rgb_picture.h"

namespace glyphoria {

struct PictureSize {
    int width = 0, height = 0;
};

constexpr int kFitWidth = 800;
constexpr int kFitHeight = 600;

// The art a picture is decoded for, in pixels: the largest art within width x height; 0 where
// not given (art sized by its columns only, say), both 0 when unknown.
struct ArtPixels {
    int width = 0, height = 0;
    bool Given() const { return width > 0 || height > 0; }
};

// The most pixels a picture is fitted to for large art; beyond, the scaling enlarges it.
constexpr std::int64_t kMaxFittedPixels = std::int64_t{24} << 20;

// The size a picture of `size` gets: unchanged when it fits, else the largest size inside
// 800 x 600 with the same aspect (rounded, at least 1 x 1). When `art` needs more pixels than
// that, the largest size inside the art instead (at most kMaxFittedPixels); never larger than
// the picture.
PictureSize FittedSize(PictureSize size, ArtPixels art = {});

// The largest of 1, 2, 4 and 8 that a JPEG decoder may divide a `stored` picture by while
// decoding (each side rounded up) and still not fall below its fitted size. `swapsSides`: the
// picture is shown turned by a quarter, so its shown size is `stored` transposed.
int JpegReduction(PictureSize stored, bool swapsSides, ArtPixels art = {});

// Gives source row `row` as red, green, blue pixels. Rows are asked for once each, in increasing
// order, so a source may decode or convert rows as they come.
using SourceRows = std::function<const std::uint8_t*(int row)>;

// The pixels of a `source`-sized picture, read row by row from `rows`, shrunk to FittedSize
// as FitPicture shrinks them.
std::vector<std::uint8_t> FitRows(PictureSize source, const SourceRows& rows, ArtPixels art = {});

// Runs fit(stripe) once for every stripe 0 .. stripes-1, on several threads at once if it can,
// and returns when every stripe is done.
using StripeRunner = std::function<void(int stripes, const std::function<void(int stripe)>& fit)>;

// The fit of a whole picture in memory is split into stripes of target rows, each of about this
// many source pixels (about a millisecond of work), or of one row at least.
constexpr std::int64_t kFitPixelsPerStripe = std::int64_t{1} << 18;
// The stripes FitPicture splits a `source`-sized picture into.
int FitStripes(PictureSize source, ArtPixels art = {});

// Shrinks `picture` to FittedSize with an exact area average: every source pixel counts with
// the share of its area that falls into a target pixel. A picture that fits is left alone.
// Given `runStripes`, its stripes of target rows are fitted by it (in parallel: the bytes are
// the same however they are split); else one after the other on the calling thread.
void FitPicture(RgbPicture& picture, ArtPixels art = {}, const StripeRunner& runStripes = {});

}  // namespace glyphoria

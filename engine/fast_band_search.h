// The band segmentation as a backward dynamic programme: the same segmentation as the recursive
// SegmentBand (the highest total; among equal totals the leftmost difference decides, single
// before double) in linear time.
#pragma once

namespace glyphoria {

// suffixBest needs n + 1 entries; path gets the step (1 or 2) at every position of the chosen
// segmentation. doubleScore[n - 1] is never read.
void SegmentBandBackward(const int* singleScore, const int* doubleScore, int n, int* suffixBest,
                         int* path);

}  // namespace glyphoria

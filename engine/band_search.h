// The band segmentation search: which mix of single-byte (one half-cell) and double-byte (two
// half-cells) characters covers a band of n half-cells with the highest total score. Among equal
// totals, the leftmost difference decides, single before double.
#pragma once

namespace glyphoria {

// Depth-first search in the order single, then double; a boundary is revisited only when its
// best total strictly improves. The caller sets bestScore[0] = 0 and bestScore[1..n] to the
// sentinel and starts at pos 0. doubleScore[n - 1] is never read.
void SegmentBand(int* curPath, int pos, int* bestPath, int* bestScore, const int* singleScore,
                 const int* doubleScore, int n);

}  // namespace glyphoria

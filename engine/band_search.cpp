/*
 * Extends a partial segmentation recursively, dropping any branch that fails to beat the best
 * total at its next boundary.
 */
#include "engine/band_search.h"

#include <algorithm>

namespace glyphoria {

void SegmentBand(int* curPath, int pos, int* bestPath, int* bestScore, const int* singleScore,
                 const int* doubleScore, int n) {
    for (int step = 1; step <= 2; ++step) {
        const int next = pos + step;
        if (next > n) continue;
        const int candidate = bestScore[pos] + (step == 1 ? singleScore[pos] : doubleScore[pos]);
        if (candidate <= bestScore[next]) continue;
        curPath[pos] = step;
        bestScore[next] = candidate;
        if (next < n) {
            SegmentBand(curPath, next, bestPath, bestScore, singleScore, doubleScore, n);
        } else {
            // Later branches may overwrite curPath, so each improvement is copied at once; the
            // slot inside a double holds leftovers, so readers must advance by the stored steps.
            std::copy(curPath, curPath + n, bestPath);
        }
    }
}

}  // namespace glyphoria

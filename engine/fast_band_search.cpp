#include "engine/fast_band_search.h"

#include <algorithm>

namespace glyphoria {

void SegmentBandBackward(const int* singleScore, const int* doubleScore, int n, int* suffixBest,
                         int* path) {
    // suffixBest[q]: the best total for covering half-cells q .. n-1. Real totals stay above
    // -(114 x 98 x 93), so adding a -1000000000 double score cannot overflow.
    suffixBest[n] = 0;
    for (int q = n - 1; q >= 0; --q) {
        const int single = singleScore[q] + suffixBest[q + 1];
        suffixBest[q] = q + 2 <= n ? std::max(single, doubleScore[q] + suffixBest[q + 2]) : single;
    }
    // Walking forward, a single wherever one still reaches the best total.
    for (int q = 0; q < n;) {
        path[q] = singleScore[q] + suffixBest[q + 1] == suffixBest[q] ? 1 : 2;
        q += path[q];
    }
}

}  // namespace glyphoria

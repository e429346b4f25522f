/*
 * Checks that SegmentBand splits a band into steps of one or two positions with the highest total
 * score: Segment starts position 0 at 0 and the rest at the sentinel, then follows the recorded
 * step lengths to the end.
 */
#include "engine/band_search.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/converter.h"

namespace glyphoria {

namespace {

std::vector<int> Segment(const std::vector<int>& singles, const std::vector<int>& doubles) {
    const int n = static_cast<int>(singles.size());
    std::vector<int> bestScore(n + 1, kScoreSentinel), curPath(n, 0), bestPath(n, 0);
    bestScore[0] = 0;
    SegmentBand(curPath.data(), 0, bestPath.data(), bestScore.data(), singles.data(),
                doubles.data(), n);
    std::vector<int> steps;
    for (int p = 0; p < n; p += bestPath[p]) steps.push_back(bestPath[p]);
    return steps;
}

struct SegmentCase {
    const char* name;
    std::vector<int> singles, doubles, expectedSteps;
};

TEST(BandSearch, BestTotalWithLeftmostSingleOnTies) {
    const int S = kScoreSentinel;
    // The greater total wins: in doubles-win, two doubles give -6 against -8 for four singles. In
    // tie-prefers-single-first, 1+2 and 2+1 both give -5, and the single goes first.
    const SegmentCase cases[] = {
        {"empty", {}, {}, {}},
        {"tie-prefers-single-first", {-1, -5, -2}, {-3, -4, 12345}, {1, 2}},
        {"all-zero", {0, 0, 0, 0}, {0, 0, 0, 0}, {1, 1, 1, 1}},
        {"doubles-win", {-2, -2, -2, -2}, {-3, -3, -3, 999}, {2, 2}},
        {"no-doubles", {-9, -9, -9, -9}, {S, S, S, S}, {1, 1, 1, 1}},
        {"last-double-never-read", {-5, -5}, {-20, 1000}, {1, 1}},
        {"mixed", {-4, -1, -4, -4, -1, -1}, {-3, -9, -5, -9, -9, 0}, {2, 2, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Segment(c.singles, c.doubles), c.expectedSteps);
    }
}

}  // namespace

}  // namespace glyphoria

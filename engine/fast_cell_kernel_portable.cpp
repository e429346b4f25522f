// The fast cell scorer in portable code, for any processor: lanes as compiler vectors, minima
// searched lane by lane.
#include "engine/fast_cell_kernel_template.h"

namespace {

struct PortableLaneOps {
    static Lanes Distances(const std::int32_t* sixteen) {
        Lanes lanes;
        for (int k = 0; k < kColorLanes; ++k) lanes[k] = static_cast<std::uint16_t>(sixteen[k]);
        return lanes;
    }

    // Index of the first smallest lane among lanes 0 .. count-1.
    static int FirstMinimum(Lanes lanes, int count) {
        int best = 0;
        for (int k = 1; k < count; ++k) {
            if (lanes[k] < lanes[best]) best = k;
        }
        return best;
    }

    static int MinCost(Lanes fg, Lanes bg) {
        return fg[FirstMinimum(fg, kColorLanes)] + bg[FirstMinimum(bg, 8)];
    }

    static void ArgMins(Lanes fg, Lanes bg, int& fgIndex, int& bgIndex) {
        fgIndex = FirstMinimum(fg, kColorLanes);
        bgIndex = FirstMinimum(bg, 8);
    }
};

}  // namespace

void ScoreBandPortable(const FastKernelInput& input, const std::uint8_t* bandPixels, int n,
                       BandChoices& out, KernelScratch& scratch) {
    ScoreBandWith<PortableLaneOps>(input, bandPixels, n, out, scratch);
}

// The fast cell scorer for processors with AVX2 (this unit is compiled with -mavx2 and only
// called after a run-time check).
#if GLYPHORIA_AVX2_KERNEL

#include "engine/fast_cell_lane_ops_x86-inl.h"

namespace glyphoria {

void ScoreBandAvx2(const FastKernelInput& input, const std::uint8_t* bandPixels,
                   std::size_t rowBytes, int n, BandChoices& out, KernelScratch& scratch) {
    ScoreBandWith<Avx2LaneOps>(input, bandPixels, rowBytes, n, out, scratch);
}

CellChoice ScoreCellAvx2(const FastKernelInput& input, const std::uint8_t* cellPixels,
                         std::size_t rowBytes, int halfCells, KernelScratch& scratch) {
    return ScoreCellWith<Avx2LaneOps>(input, cellPixels, rowBytes, halfCells, scratch);
}

}  // namespace glyphoria

#endif

// The fast cell scorer for processors with AVX-512 (F, BW and VL; this unit is compiled for them
// and only called after a run-time check): the AVX2 lane operations, with a glyph's two paired
// vectors summed in one 64-byte register, so each table entry it reads takes one load and one
// addition for four cells.
#if GLYPHORIA_AVX2_KERNEL

#include "engine/fast_cell_lane_ops_x86-inl.h"

namespace glyphoria {

void ScoreBandAvx512(const FastKernelInput& input, const std::uint8_t* bandPixels,
                     std::size_t rowBytes, int n, BandChoices& out, KernelScratch& scratch) {
    ScoreBandWith<Avx2LaneOps>(input, bandPixels, rowBytes, n, out, scratch);
}

CellChoice ScoreCellAvx512(const FastKernelInput& input, const std::uint8_t* cellPixels,
                           std::size_t rowBytes, int halfCells, KernelScratch& scratch) {
    return ScoreCellWith<Avx2LaneOps>(input, cellPixels, rowBytes, halfCells, scratch);
}

}  // namespace glyphoria

#endif

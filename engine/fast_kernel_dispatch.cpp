// Run-time choice of the fast cell scorer: the default build runs on any x86-64 processor and
// uses AVX2 only where the processor has it.
#include "engine/fast_cell_kernels.h"

namespace glyphoria {

bool FastKernelSupported(FastKernel kernel) {
    switch (kernel) {
        case FastKernel::Portable:
            return true;
        case FastKernel::Avx2:
#if GLYPHORIA_AVX2_KERNEL
            return __builtin_cpu_supports("avx2") != 0;
#else
            return false;
#endif
    }
    return false;
}

FastKernel BestFastKernel() {
    return FastKernelSupported(FastKernel::Avx2) ? FastKernel::Avx2 : FastKernel::Portable;
}

void CConverter::SetFastKernel(FastKernel kernel) {
    if (FastKernelSupported(kernel)) m_fastKernel = kernel;
}

BandScorer FastKernelFor(FastKernel kernel) {
#if GLYPHORIA_AVX2_KERNEL
    if (kernel == FastKernel::Avx2 && FastKernelSupported(kernel)) return ScoreBandAvx2;
#endif
    return ScoreBandPortable;
}

CellScorer FastCellScorerFor(FastKernel kernel) {
#if GLYPHORIA_AVX2_KERNEL
    if (kernel == FastKernel::Avx2 && FastKernelSupported(kernel)) return ScoreCellAvx2;
#endif
    return ScoreCellPortable;
}

}  // namespace glyphoria

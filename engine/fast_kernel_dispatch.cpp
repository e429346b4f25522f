// Run-time choice of the fast cell scorer: the default build runs on any x86-64 processor and
// uses AVX2 or AVX-512 only where the processor has it.
#include "engine/fast_cell_kernels.h"

namespace glyphoria {

// Asks the processor which cell scorers it can run and turns a kernel choice into the functions
// that do the scoring. SetFastKernel, FastKernelFor and FastCellScorerFor rely on this one test,
// so a vector scorer is handed out only after the processor has reported its instructions. Without
// GLYPHORIA_AVX2_KERNEL the test admits Portable alone.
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
        case FastKernel::Avx512:
#if GLYPHORIA_AVX2_KERNEL
            // All four features must be present: with avx512f but no avx512bw this is false, and
            // BestFastKernel goes on to try Avx2.
            return __builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("avx512f") != 0 &&
                   __builtin_cpu_supports("avx512bw") != 0 &&
                   __builtin_cpu_supports("avx512vl") != 0;
#else
            return false;
#endif
    }
    return false;
}

FastKernel BestFastKernel() {
    // Order matters: the first supported kernel wins, so the wider one is tried first.
    for (FastKernel kernel : {FastKernel::Avx512, FastKernel::Avx2}) {
        if (FastKernelSupported(kernel)) return kernel;
    }
    return FastKernel::Portable;
}

const char* FastKernelName(FastKernel kernel) {
    switch (kernel) {
        case FastKernel::Portable:
            return "portable";
        case FastKernel::Avx2:
            return "avx2";
        case FastKernel::Avx512:
            return "avx512";
    }
    return "portable";
}

void CConverter::SetFastKernel(FastKernel kernel) {
    // An unsupported kernel is ignored without notice; the earlier choice stays.
    if (FastKernelSupported(kernel)) m_fastKernel = kernel;
}

BandScorer FastKernelFor(FastKernel kernel) {
#if GLYPHORIA_AVX2_KERNEL
    // An unsupported kernel falls through to the portable scorer, so the result is never null.
    if (kernel == FastKernel::Avx2 && FastKernelSupported(kernel)) return ScoreBandAvx2;
    if (kernel == FastKernel::Avx512 && FastKernelSupported(kernel)) return ScoreBandAvx512;
#endif
    return ScoreBandPortable;
}

CellScorer FastCellScorerFor(FastKernel kernel) {
#if GLYPHORIA_AVX2_KERNEL
    if (kernel == FastKernel::Avx2 && FastKernelSupported(kernel)) return ScoreCellAvx2;
    if (kernel == FastKernel::Avx512 && FastKernelSupported(kernel)) return ScoreCellAvx512;
#endif
    return ScoreCellPortable;
}

}  // namespace glyphoria

// Run-time choice of the fast cell scorer: the default build runs on any x86-64 processor and
// uses AVX2 only where the processor has it.
#include <atomic>

#include "engine/fast_cell_kernels.h"

namespace {

FastKernel BestSupportedKernel() {
    return FastKernelSupported(FastKernel::Avx2) ? FastKernel::Avx2 : FastKernel::Portable;
}

std::atomic<FastKernel>& ChosenKernel() {
    static std::atomic<FastKernel> kernel{BestSupportedKernel()};
    return kernel;
}

}  // namespace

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

FastKernel CurrentFastKernel() {
    return ChosenKernel().load();
}

void UseFastKernel(FastKernel kernel) {
    if (FastKernelSupported(kernel)) ChosenKernel().store(kernel);
}

BandScorer FastKernelFor(FastKernel kernel) {
#if GLYPHORIA_AVX2_KERNEL
    if (kernel == FastKernel::Avx2 && FastKernelSupported(kernel)) return ScoreBandAvx2;
#endif
    return ScoreBandPortable;
}

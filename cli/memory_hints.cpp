#include "cli/memory_hints.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/converter.h"

// Start and end of the zero-initialised data, placed by the linker.
extern "C" char __bss_start[];  // NOLINT(bugprone-reserved-identifier)
extern "C" char _end[];         // NOLINT(bugprone-reserved-identifier)

namespace {

struct AddressRange {
    std::uintptr_t first;
    std::uintptr_t last;
};

// The whole pages inside [begin, end).
AddressRange PagesWithin(const void* begin, const void* end) {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    return {(reinterpret_cast<std::uintptr_t>(begin) + page - 1) / page * page,
            reinterpret_cast<std::uintptr_t>(end) / page * page};
}

void Advise(AddressRange range, int advice) {
    if (range.last > range.first) {
        ::madvise(reinterpret_cast<void*>(range.first), range.last - range.first, advice);
    }
}

}  // namespace

void PrepareHeapForPicture() {
    constexpr int kLargeBlock = 32 << 20;  // the largest threshold the allocator accepts
    ::mallopt(M_MMAP_THRESHOLD, kLargeBlock);
    ::mallopt(M_TRIM_THRESHOLD, kLargeBlock);
    constexpr std::size_t kReserve = 4 << 20;
    char* reserve = static_cast<char*>(std::malloc(kReserve));
    if (reserve == nullptr) return;
    Advise(PagesWithin(reserve, reserve + kReserve), MADV_POPULATE_WRITE);
    std::free(reserve);
}

void PrepareStaticArrays() {
    Advise(PagesWithin(__bss_start, _end), MADV_HUGEPAGE);
    // The three rasters are written whole by every conversion of a full-size picture: fault them
    // in with one call each. The other large arrays (the cell grid, of which a conversion uses a
    // few rows, and the readers' buffers, which only some picture kinds use) fault in as used.
    for (const PixelRaster* raster : {&g_srcRaster, &g_scaledRaster, &g_artRaster}) {
        Advise(PagesWithin(raster->bytes.data(), raster->bytes.data() + raster->bytes.size()),
               MADV_POPULATE_WRITE);
    }
}

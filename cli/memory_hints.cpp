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
    // Everything static but the cell grid (11 MB, of which a conversion uses a few rows) is
    // written by every conversion: fault it in with one call per range.
    const auto* gridBegin = reinterpret_cast<const char*>(&g_cellGrid);
    const char* gridEnd = gridBegin + sizeof g_cellGrid;
    Advise(PagesWithin(__bss_start, std::min<const char*>(gridBegin, _end)), MADV_POPULATE_WRITE);
    Advise(PagesWithin(std::max<const char*>(gridEnd, __bss_start), _end), MADV_POPULATE_WRITE);
}

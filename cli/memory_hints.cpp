#include "memory_hints.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace glyphoria {

namespace {

struct AddressRange {
    std::uintptr_t first;
    std::uintptr_t last;
};

// The whole pages inside [begin, end).
AddressRange PagesWithin(const void* begin, const void* end) {
    // The start is rounded up and the end down: with 4096-byte pages, 4100 to 12300 gives 8192 to
    // 12288.
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    return {(reinterpret_cast<std::uintptr_t>(begin) + page - 1) / page * page,
            reinterpret_cast<std::uintptr_t>(end) / page * page};
}

void Advise(AddressRange range, int advice) {
    // A block without a whole page can give last below first, and the unsigned length would wrap.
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
    // malloc and free themselves: the point is the heap's own reserve, which a container's
    // allocation would reach the same way but without saying so.
    char* reserve =
        static_cast<char*>(std::malloc(kReserve));  // NOLINT(cppcoreguidelines-no-malloc)
    if (reserve == nullptr) return;
    Advise(PagesWithin(reserve, reserve + kReserve), MADV_POPULATE_WRITE);
    std::free(reserve);  // NOLINT(cppcoreguidelines-no-malloc)
}

}  // namespace glyphoria

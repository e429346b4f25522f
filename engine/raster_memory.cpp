/*
 * Gives rasters their memory from one of two sources, chosen by size: blocks under 1 MiB come from
 * operator new, larger ones from mmap. Nothing in a block records its source, so FreeRasterBytes
 * repeats the choice from the byte count and must be given the count that was allocated. Sanitizer
 * builds send every size to the heap.
 */
#include "engine/raster_memory.h"

#include <sys/mman.h>

#include <cstdint>

namespace glyphoria {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kLargeBlock = std::size_t{1} << 20;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define GLYPHORIA_SANITIZED_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define GLYPHORIA_SANITIZED_HEAP 1
#endif
#endif

#ifdef GLYPHORIA_SANITIZED_HEAP
constexpr bool kMapLargeBlocks = false;
#else
constexpr bool kMapLargeBlocks = true;
#endif

bool IsMapped(std::size_t bytes) {
    return kMapLargeBlocks && bytes >= kLargeBlock;
}

std::size_t MappedSize(std::size_t bytes) {
    // Rounds up to whole 2 MiB pages: an 800 x 600 raster of 1,440,000 bytes takes 2,097,152.
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

// A mapping of `size` bytes at a multiple of 2 MiB: map 2 MiB more, then unmap the ends.
void* MapAligned(std::size_t size) {
    const std::size_t span = size + kHugePage;
    void* start = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED) throw std::bad_alloc();
    const auto first = reinterpret_cast<std::uintptr_t>(start);
    // For a size of 2 MiB mapped at 3 MiB, the span ends at 7 and the block starts at 4: 1 MiB is
    // unmapped on either side.
    const std::uintptr_t aligned = (first + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > first) munmap(start, aligned - first);
    const std::uintptr_t end = first + span;
    if (end > aligned + size) munmap(reinterpret_cast<void*>(aligned + size), end - aligned - size);
    void* block = reinterpret_cast<void*>(aligned);
    madvise(block, size, MADV_HUGEPAGE);  // a hint: without it the block still works
    return block;
}

}  // namespace

void* AllocateRasterBytes(std::size_t bytes) {
    if (!IsMapped(bytes)) return ::operator new(bytes);
    return MapAligned(MappedSize(bytes));
}

void FreeRasterBytes(void* block, std::size_t bytes) noexcept {
    if (block == nullptr) return;
    if (!IsMapped(bytes)) {
        ::operator delete(block);
        return;
    }
    // The rounded size, as mapped; the surplus ends went back in MapAligned.
    munmap(block, MappedSize(bytes));
}

}  // namespace glyphoria

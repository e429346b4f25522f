// Memory for picture rasters. A raster is written whole before it is read, and a short run pays
// mostly for the pages it touches (each 4 KiB page costs a fault and a zeroing on first touch),
// so blocks of 1 MiB and more come straight from the kernel, 2 MiB-aligned and marked for huge
// pages: one fault per 2 MiB. Nothing is zeroed by us: the allocator leaves new elements
// default-initialised. Sanitizer builds use the ordinary heap, whose checks cover it.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace glyphoria {

void* AllocateRasterBytes(std::size_t bytes);  // throws std::bad_alloc
void FreeRasterBytes(void* block, std::size_t bytes) noexcept;

template <class T>
struct RasterAllocator {
    using value_type = T;

    RasterAllocator() = default;
    template <class U>
    explicit RasterAllocator(const RasterAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) { return static_cast<T*>(AllocateRasterBytes(n * sizeof(T))); }
    void deallocate(T* block, std::size_t n) noexcept { FreeRasterBytes(block, n * sizeof(T)); }

    // Default-initialises: a resized raster's new bytes keep whatever the memory held.
    template <class U>
    void construct(U* at) noexcept {
        ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }

    template <class U>
    bool operator==(const RasterAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace glyphoria

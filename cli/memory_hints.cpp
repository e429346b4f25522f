#include "cli/memory_hints.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

// Start and end of the zero-initialised data, placed by the linker.
extern "C" char __bss_start[];  // NOLINT(bugprone-reserved-identifier)
extern "C" char _end[];         // NOLINT(bugprone-reserved-identifier)

void UseHugePagesForStaticArrays() {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto first = (reinterpret_cast<std::uintptr_t>(__bss_start) + page - 1) / page * page;
    const auto last = reinterpret_cast<std::uintptr_t>(_end) / page * page;
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

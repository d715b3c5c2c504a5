/*
 * Rounds a block inward to whole pages and hands that range to madvise; where the MADV constant is
 * missing, nothing is done and PrefaultBlock reports false.
 */
#include "platform/system/HostMemory.h"

#include <sys/mman.h>

#include <cstdint>

void AdviseLargeBlock(void* p, size_t bytes)
{
#ifdef MADV_HUGEPAGE
    constexpr uintptr_t kLarge = uintptr_t(2) << 20;
    // A 6 MiB block at 3 MiB ends at 9 MiB: from becomes 4, to becomes 8, and two large pages are
    // advised.
    uintptr_t from = (reinterpret_cast<uintptr_t>(p) + kLarge - 1) & ~(kLarge - 1);
    uintptr_t to = (reinterpret_cast<uintptr_t>(p) + bytes) & ~(kLarge - 1);
    if (to > from)
        ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
    (void)p;
    (void)bytes;
#endif
}

bool PrefaultBlock(void* p, size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
    constexpr uintptr_t kPage = 4096;
    uintptr_t from = (reinterpret_cast<uintptr_t>(p) + kPage - 1) & ~(kPage - 1);
    uintptr_t to = (reinterpret_cast<uintptr_t>(p) + bytes) & ~(kPage - 1);
    // A block without one whole page counts as success.
    return to <= from || ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE) == 0;
#else
    (void)p;
    (void)bytes;
    return false;
#endif
}

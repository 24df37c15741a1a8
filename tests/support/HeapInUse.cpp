/*
 * Reads memory use from the allocator's own statistics and from the kernel, with the heap source
 * chosen at compile time.
 */
#include "support/HeapInUse.h"

#include <unistd.h>

#include <fstream>

#if defined(__SANITIZE_ADDRESS__)
#define TANDREL_SANITIZED_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TANDREL_SANITIZED_HEAP 1
#endif
#endif

#ifdef TANDREL_SANITIZED_HEAP
#include <sanitizer/allocator_interface.h>

std::size_t HeapInUse() {
    return __sanitizer_get_current_allocated_bytes();
}
#else
#include <malloc.h>

std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    // Blocks that malloc maps separately are missing from uordblks; hblkhd adds them.
    return info.uordblks + info.hblkhd;
}
#endif

std::size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t totalPages = 0;
    std::size_t residentPages = 0;
    statm >> totalPages >> residentPages;
    // The kernel reports pages: 1000 pages of 4096 bytes make 4096000.
    return residentPages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

#pragma once

#include <cstddef>

// Bytes allocated and not yet freed, as the allocator counts them (the
// sanitizer's own allocator in a sanitizer build), for tests that show memory
// stays flat.
std::size_t HeapInUse();

// The process's resident memory in bytes, for reporting.
std::size_t ResidentBytes();

#pragma once

#include <cstddef>

// Asks the memory for every cache line of an object, ahead of its use: the
// physics bodies, their owners and colliders are each allocated on their
// own, and the fields a step reads can lie on any of their lines.
template <typename T>
void PrefetchWhole(const T* object) {
    constexpr std::size_t kLine = 64;
    const char* bytes = reinterpret_cast<const char*>(object);
    for (std::size_t offset = 0; offset < sizeof(T); offset += kLine) {
        __builtin_prefetch(bytes + offset);
    }
    __builtin_prefetch(bytes + sizeof(T) - 1);
}

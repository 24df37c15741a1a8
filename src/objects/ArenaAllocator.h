#pragma once

#include <cstddef>
#include <memory>
#include <utility>

#include "objects/ObjectArena.h"

// A standard allocator drawing on an ObjectArena. Every copy shares the arena,
// so memory handed out stays valid while any copy lives: an object made with
// std::allocate_shared keeps its arena alive through its own control block.
// Giving memory back is a no-op; the arena frees it all when it goes.
template <typename T>
class ArenaAllocator {
public:
    using value_type = T;

    explicit ArenaAllocator(std::shared_ptr<ObjectArena> arena) : arena(std::move(arena)) {}
    template <typename U>
    ArenaAllocator(const ArenaAllocator<U>& other) : arena(other.arena) {}

    T* allocate(std::size_t count) { return static_cast<T*>(arena->Allocate(count * sizeof(T), alignof(T))); }
    void deallocate(T*, std::size_t) noexcept {}

    std::shared_ptr<ObjectArena> arena;
};

template <typename T, typename U>
bool operator==(const ArenaAllocator<T>& a, const ArenaAllocator<U>& b) {
    return a.arena == b.arena;
}

template <typename T, typename U>
bool operator!=(const ArenaAllocator<T>& a, const ArenaAllocator<U>& b) {
    return !(a == b);
}

// A shared T made in `arena`, beside whatever the arena handed out just before.
template <typename T, typename... Args>
std::shared_ptr<T> MakeInArena(const std::shared_ptr<ObjectArena>& arena, Args&&... args) {
    return std::allocate_shared<T>(ArenaAllocator<T>(arena), std::forward<Args>(args)...);
}

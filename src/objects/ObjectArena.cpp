/*
 * Carves aligned pieces off the end of the newest block, adding a block when a piece does not fit.
 * The unused tail of the older block is then left behind.
 */
#include "objects/ObjectArena.h"

#include <algorithm>
#include <functional>

ObjectArena::ObjectArena(std::size_t blockBytes) : blockBytes(blockBytes) {}

void* ObjectArena::Allocate(std::size_t bytes, std::size_t alignment) {
    void* place = next;
    // On success std::align moves `place` past the padding and takes that padding off `left`, so
    // only `bytes` remains to subtract below; on failure it changes neither.
    if (!std::align(alignment, bytes, place, left)) {
        // With room to align the piece however the new block falls.
        AddBlock(std::max(blockBytes, bytes + alignment - 1));
        place = next;
        std::align(alignment, bytes, place, left);
    }
    next = static_cast<std::byte*>(place) + bytes;
    left -= bytes;
    return place;
}

bool ObjectArena::Holds(const void* address) const {
    const auto* byte = static_cast<const std::byte*>(address);
    // The blocks are separate allocations, and std::less orders such unrelated pointers where a
    // plain < need not.
    return std::any_of(blocks.begin(), blocks.end(), [byte](const Block& block) {
        return !std::less<const std::byte*>()(byte, block.bytes.get()) &&
               std::less<const std::byte*>()(byte, block.bytes.get() + block.size);
    });
}

void ObjectArena::AddBlock(std::size_t bytes) {
    blocks.push_back({std::make_unique<std::byte[]>(bytes), bytes});
    next = blocks.back().bytes.get();
    left = bytes;
}

#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// Memory for objects made together and kept together: handed out one piece
// after another from large blocks, never given back piece by piece, and freed
// all at once when the arena goes. Objects made one after another then lie one
// after another, so a frame's walk over thousands of them reads memory in one
// sweep rather than wherever the heap found room for each piece. Not for
// anything made and dropped over and over: what is handed out stays used.
class ObjectArena {
public:
    static constexpr std::size_t kBlockBytes = 256 * 1024;

    explicit ObjectArena(std::size_t blockBytes = kBlockBytes);
    ObjectArena(const ObjectArena&) = delete;
    ObjectArena& operator=(const ObjectArena&) = delete;

    // `bytes` aligned to `alignment` (a power of two), right after the last
    // piece when it fits in the current block; a new block when it does not,
    // one of its own for a piece larger than a block. Throws std::bad_alloc as
    // operator new does.
    void* Allocate(std::size_t bytes, std::size_t alignment);
    std::size_t BlockCount() const { return blocks.size(); }
    // Whether `address` lies in memory this arena handed out or holds.
    bool Holds(const void* address) const;

private:
    void AddBlock(std::size_t bytes);

    struct Block {
        std::unique_ptr<std::byte[]> bytes;
        std::size_t size;
    };

    const std::size_t blockBytes;
    std::vector<Block> blocks;
    // What is left of the last block, from `next` on.
    std::byte* next = nullptr;
    std::size_t left = 0;
};

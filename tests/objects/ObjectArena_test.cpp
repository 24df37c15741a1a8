/*
 * Checks how ObjectArena cuts aligned pieces out of larger blocks and tells its own memory from
 * other memory. Allocate places each piece right after the last one, apart from padding for
 * alignment, and opens another block when the current one has too little room left. BlockCount
 * shows when that happened, and Holds answers whether an address lies in one of the blocks.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "objects/ObjectArena.h"

namespace {

const std::size_t kBlock = 1024;

// As integers, addresses can be taken modulo an alignment and compared even when they lie in
// different blocks, where ordering raw pointers with < gives no specified result.
std::uintptr_t AddressOf(const void* piece) {
    return reinterpret_cast<std::uintptr_t>(piece);
}

}  // namespace

TEST(ObjectArena, HandsOutNothingUntilAskedAndHoldsNoOtherMemory) {
    const ObjectArena arena(kBlock);
    const int elsewhere = 0;

    EXPECT_EQ(arena.BlockCount(), 0u);
    EXPECT_FALSE(arena.Holds(&elsewhere));
}

// Each piece starts where the one before ended, rounded up to its alignment.
TEST(ObjectArena, EachPieceFollowsTheLastAtItsAlignment) {
    struct Piece {
        std::size_t bytes;
        std::size_t alignment;
    };
    const Piece pieces[] = {{1, 1}, {3, 2}, {1, 4}, {7, 8}, {16, 16}, {5, 1}, {24, 64}, {1, 1}, {8, 8}};
    ObjectArena arena(kBlock);
    // A first piece of one byte gives the loop a known end to measure from.
    std::uintptr_t end = AddressOf(arena.Allocate(1, 1)) + 1;
    for (const Piece& piece : pieces) {
        SCOPED_TRACE(testing::Message() << piece.bytes << " bytes at " << piece.alignment);
        const std::uintptr_t at = AddressOf(arena.Allocate(piece.bytes, piece.alignment));

        EXPECT_EQ(at % piece.alignment, 0u);
        EXPECT_GE(at, end);
        // The three checks together leave exactly one valid address. With end at 1001 and an
        // alignment of 8, only 1008 is a multiple of 8 from 1001 up to 1008.
        EXPECT_LT(at, end + piece.alignment);
        end = at + piece.bytes;
    }
    // The pieces add up to 67 bytes and padding can add at most 96, so they all fit in one block
    // of 1024.
    EXPECT_EQ(arena.BlockCount(), 1u);
}

TEST(ObjectArena, APieceThatFillsTheBlockExactlyStaysInItAndOneByteMoreStartsTheNext) {
    // The loop value is both the extra size and the number of extra blocks expected: 512 + 512
    // fills 1024 exactly, while 512 + 513 is one byte too many.
    for (const std::size_t over : {std::size_t{0}, std::size_t{1}}) {
        SCOPED_TRACE(testing::Message() << over << " byte(s) over");
        ObjectArena arena(kBlock);
        const std::uintptr_t first = AddressOf(arena.Allocate(kBlock / 2, 1));

        const std::uintptr_t second = AddressOf(arena.Allocate(kBlock / 2 + over, 1));

        EXPECT_EQ(arena.BlockCount(), 1u + over);
        EXPECT_EQ(second == first + kBlock / 2, over == 0);
    }
}

TEST(ObjectArena, APieceLargerThanABlockGetsABlockOfItsOwn) {
    ObjectArena arena(kBlock);
    arena.Allocate(8, 8);

    auto* large = static_cast<unsigned char*>(arena.Allocate(3 * kBlock, 16));

    EXPECT_EQ(arena.BlockCount(), 2u);
    EXPECT_EQ(AddressOf(large) % 16, 0u);
    EXPECT_TRUE(arena.Holds(large));
    // The last of the 3072 bytes must be held too, which shows that the block was made as large as
    // the piece and not just kBlock.
    EXPECT_TRUE(arena.Holds(large + 3 * kBlock - 1));
}

TEST(ObjectArena, HoldsEveryByteOfItsBlocksAndNoneAfter) {
    ObjectArena arena(kBlock);
    const auto* piece = static_cast<const unsigned char*>(arena.Allocate(kBlock, 1));

    EXPECT_TRUE(arena.Holds(piece));
    EXPECT_TRUE(arena.Holds(piece + kBlock - 1));
    // The end is exclusive: the address one past the last byte no longer belongs to the arena.
    EXPECT_FALSE(arena.Holds(piece + kBlock));
    EXPECT_FALSE(arena.Holds(piece - 1));
}

TEST(ObjectArena, PiecesCanBeWrittenWholeWithoutTouchingTheirNeighbours) {
    ObjectArena arena(kBlock);
    auto* first = static_cast<std::uint64_t*>(arena.Allocate(sizeof(std::uint64_t), alignof(std::uint64_t)));
    auto* second = static_cast<std::uint64_t*>(arena.Allocate(sizeof(std::uint64_t), alignof(std::uint64_t)));

    *first = ~std::uint64_t{0};
    *second = 0x1234;

    // All bits of the first value are set, so any byte of it overwritten by storing 0x1234 in the
    // second would show.
    EXPECT_EQ(*first, ~std::uint64_t{0});
    EXPECT_EQ(*second, 0x1234u);
}

/*
 * Checks that MakeInArena builds shared objects inside an ObjectArena and that arena and objects
 * keep the right lifetimes. The arena is itself held by a shared pointer, and each object made in
 * it keeps it alive. ArenaAllocator carries that pointer, and two allocators are equal when they
 * draw on the same arena.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "objects/ArenaAllocator.h"

namespace {

// Counts its own destructions, so a test sees that the arena still runs them.
struct Tracked {
    explicit Tracked(int& destroyed) : destroyed(destroyed) {}
    ~Tracked() { ++destroyed; }
    int& destroyed;
};

}  // namespace

TEST(ArenaAllocator, AnObjectMadeInTheArenaLiesInItAndIsBuiltWithItsArguments) {
    const auto arena = std::make_shared<ObjectArena>();

    const auto text = MakeInArena<std::string>(arena, 3, 'x');

    EXPECT_EQ(*text, "xxx");
    EXPECT_TRUE(arena->Holds(text.get()));
}

TEST(ArenaAllocator, ObjectsMadeOneAfterAnotherLieInThatOrder) {
    const auto arena = std::make_shared<ObjectArena>();
    std::vector<std::shared_ptr<int>> made;
    for (int i = 0; i < 4; ++i) {
        made.push_back(MakeInArena<int>(arena, i));
    }

    for (std::size_t i = 1; i < made.size(); ++i) {
        EXPECT_LT(made[i - 1].get(), made[i].get());
        EXPECT_EQ(*made[i], static_cast<int>(i));
    }
}

TEST(ArenaAllocator, TheArenaLivesWhileAnyObjectMadeInItDoesAndGoesWithTheLast) {
    int destroyed = 0;
    auto arena = std::make_shared<ObjectArena>();
    const std::weak_ptr<ObjectArena> watch = arena;
    auto first = MakeInArena<Tracked>(arena, destroyed);
    auto second = MakeInArena<Tracked>(arena, destroyed);
    // Gives up the test's own reference, so only the two objects can keep the arena alive now;
    // watch sees it without owning it.
    arena.reset();

    first.reset();
    EXPECT_EQ(destroyed, 1);
    // The first object is destroyed, but the arena has to stay because second still lies in its
    // memory.
    EXPECT_FALSE(watch.expired());

    second.reset();
    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(watch.expired());
}

TEST(ArenaAllocator, CopiesDrawingOnOneArenaAreEqualAndOnAnotherNot) {
    const auto one = std::make_shared<ObjectArena>();
    const auto other = std::make_shared<ObjectArena>();
    const ArenaAllocator<int> ints(one);
    // Converting to another value type must keep the arena, since std::allocate_shared rebinds the
    // allocator to its own internal type before it allocates.
    const ArenaAllocator<double> doubles(ints);

    EXPECT_TRUE(ints == doubles);
    EXPECT_FALSE(ints != doubles);
    EXPECT_FALSE(ints == ArenaAllocator<int>(other));
    EXPECT_TRUE(ints != ArenaAllocator<int>(other));
}

/*
 * Checks a random source with two modes: unseeded it passes on the C library's rand(), and seeded
 * it runs a sequence of its own that the same seed repeats. Draws collects values through Next so
 * that whole sequences can be compared. The tests also cover bounded draws, the separate
 * simulation and jukebox sources, and the seeds derived for the rounds of a match. Since
 * std::srand sets state for the whole process, the unseeded tests call it again right before each
 * run of draws.
 */
#include "core/RandomSource.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

std::vector<int> Draws(RandomSource& source, int count) {
    std::vector<int> draws;
    for (int i = 0; i < count; ++i) {
        draws.push_back(source.Next());
    }
    return draws;
}

TEST(RandomSource, UnseededItDrawsTheCLibrarysSequence) {
    RandomSource source;
    std::srand(7);
    std::vector<int> expected;
    for (int i = 0; i < 5; ++i) {
        expected.push_back(std::rand());
    }
    // Starts the library's sequence over, so the source and the expected list begin at the same
    // point. They agree only if an unseeded Next takes exactly one rand().
    std::srand(7);
    EXPECT_FALSE(source.Seeded());
    EXPECT_EQ(Draws(source, 5), expected);
    std::srand(7);
    EXPECT_EQ(source.Below(1000), expected.front() % 1000);
}

// The sequence is the generator's own, so it is the same on every machine
// and in every build: these are its first draws for the seed 0.
TEST(RandomSource, SeededItDrawsTheSameSequenceEverywhere) {
    RandomSource source;
    source.Seed(0);
    EXPECT_TRUE(source.Seeded());
    EXPECT_EQ(Draws(source, 3), (std::vector<int>{1896895516, 926699317, 56766092}));
}

TEST(RandomSource, TheSameSeedRepeatsItsSequenceAndAnotherSeedDoesNot) {
    RandomSource first;
    RandomSource second;
    first.Seed(42);
    second.Seed(42);
    const std::vector<int> drawn = Draws(first, 20);
    EXPECT_EQ(Draws(second, 20), drawn);
    first.Seed(42);
    EXPECT_EQ(Draws(first, 20), drawn);
    second.Seed(43);
    EXPECT_NE(Draws(second, 20), drawn);
}

TEST(RandomSource, SeededDrawsStayWithinTheirBounds) {
    RandomSource source;
    source.Seed(9);
    // With evenly spread draws, 5000 of them miss the top value of bound 1000 with odds of about
    // 0.7 percent. The fixed seed makes the outcome the same on each run.
    for (int bound : {1, 2, 7, 1000}) {
        bool sawTop = false;
        for (int i = 0; i < 5000; ++i) {
            const int draw = source.Below(bound);
            ASSERT_GE(draw, 0) << bound;
            ASSERT_LT(draw, bound) << bound;
            sawTop = sawTop || draw == bound - 1;
        }
        EXPECT_TRUE(sawTop) << bound;
    }
    for (int i = 0; i < 1000; ++i) {
        const int draw = source.Next();
        ASSERT_GE(draw, 0);
        ASSERT_LE(draw, RandomSource::kMax);
    }
}

TEST(RandomSource, UnseedingGoesBackToTheCLibrary) {
    RandomSource source;
    source.Seed(5);
    source.Unseed();
    EXPECT_FALSE(source.Seeded());
    std::srand(3);
    const int expected = std::rand();
    std::srand(3);
    EXPECT_EQ(source.Next(), expected);
}

TEST(RandomSource, TheJukeboxsDrawsLeaveTheSimulationsSequenceAlone) {
    RandomSource* simulation = RandomSource::Simulation();
    RandomSource* jukebox = RandomSource::Jukebox();
    ASSERT_NE(simulation, jukebox);
    simulation->Seed(11);
    const std::vector<int> alone = Draws(*simulation, 10);
    simulation->Seed(11);
    jukebox->Seed(12);
    std::vector<int> interleaved;
    for (int i = 0; i < 10; ++i) {
        jukebox->Next();
        interleaved.push_back(simulation->Next());
    }
    EXPECT_EQ(interleaved, alone);
    // Leave both unseeded: they come from static functions, so a seed set here could otherwise
    // reach a later test.
    simulation->Unseed();
    jukebox->Unseed();
}

TEST(RandomSource, EachRoundsSeedDiffersFromTheMatchsAndFromTheOthers) {
    const std::uint64_t match = 1234;
    std::vector<std::uint64_t> rounds;
    for (std::uint64_t round = 0; round < 4; ++round) {
        rounds.push_back(RandomSource::Derived(match, round));
        EXPECT_EQ(RandomSource::Derived(match, round), rounds.back());
        EXPECT_NE(rounds.back(), match);
    }
    for (std::size_t a = 0; a < rounds.size(); ++a) {
        for (std::size_t b = a + 1; b < rounds.size(); ++b) {
            EXPECT_NE(rounds[a], rounds[b]);
        }
    }
    EXPECT_NE(RandomSource::Derived(match + 1, 0), rounds.front());
}

}  // namespace

#pragma once

#include <cstdint>
#include <optional>

// The draws of one part of the game. Unseeded it draws from the C library's
// rand, which nothing seeds, as the game always has; seeded it runs a
// generator of its own whose sequence depends on the seed alone, the same on
// every machine and in every build. The simulation and the jukebox each have
// one, so the music never shifts what the turrets draw.
class RandomSource {
public:
    // The largest draw, as the C library's rand gives it here.
    static constexpr int kMax = 0x7FFFFFFF;

    static RandomSource* Simulation();
    static RandomSource* Jukebox();

    // A draw from 0 to kMax.
    int Next();
    // A draw from 0 to `bound` - 1, as rand() % bound; `bound` must be positive.
    int Below(int bound);
    void Seed(std::uint64_t seed);
    // Back to the C library's rand.
    void Unseed();
    bool Seeded() const { return state.has_value(); }

    // A seed from the machine's entropy, for a round nobody asked to repeat.
    static std::uint64_t FreshSeed();
    // A second seed drawn from a first and a number, so that each round of a
    // match has a seed of its own, known from the match's.
    static std::uint64_t Derived(std::uint64_t seed, std::uint64_t number);

private:
    std::optional<std::uint64_t> state;
};

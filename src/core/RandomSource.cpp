#include "core/RandomSource.h"

#include <cstdlib>
#include <random>

namespace {

// SplitMix64: one addition and a mix a draw, and every seed, zero included,
// gives a full-length sequence.
const std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;

std::uint64_t Mixed(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

RandomSource* RandomSource::Simulation() {
    static RandomSource instance;
    return &instance;
}

RandomSource* RandomSource::Jukebox() {
    static RandomSource instance;
    return &instance;
}

int RandomSource::Next() {
    if (!state) {
        return std::rand();
    }
    *state += kGolden;
    // The top 31 bits, the range rand gives.
    return static_cast<int>(Mixed(*state) >> 33);
}

int RandomSource::Below(int bound) {
    return Next() % bound;
}

void RandomSource::Seed(std::uint64_t seed) {
    state = seed;
}

void RandomSource::Unseed() {
    state.reset();
}

std::uint64_t RandomSource::FreshSeed() {
    std::random_device entropy;
    return (static_cast<std::uint64_t>(entropy()) << 32) ^ entropy();
}

std::uint64_t RandomSource::Derived(std::uint64_t seed, std::uint64_t number) {
    return Mixed(seed + kGolden * (number + 1));
}

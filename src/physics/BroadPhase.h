#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class RigidBodyComponent;

// Finds the body pairs of one physics step that could touch: both owners
// active, a shape test chosen for their kinds, and their shapes' bounds
// overlapping. Every such pair holds a player, so only the players are paired
// with the other bodies; inactive bodies and pairs that are never tested cost
// nothing. Keeps no reference to a body between calls.
class BroadPhase {
public:
    struct Pair {
        std::uint32_t first;
        std::uint32_t second;
    };

    BroadPhase();
    // The pairs as indices into `bodies`, first < second, in the order the
    // pair loop over the list meets them. Valid until the next call.
    const std::vector<Pair>& FindPairs(const std::vector<std::shared_ptr<RigidBodyComponent>>& bodies);

private:
    // One active body with shapes: their bounds, a little widened, and its kind.
    struct Entry {
        float left;
        float top;
        float right;
        float bottom;
        std::uint32_t index;
        std::uint8_t kind;
        bool player;
    };
    static constexpr int kKinds = 8;

    bool Gather(const RigidBodyComponent& body, std::uint32_t index);
    void PairWithPlayer(const Entry& player);

    // Whether two kinds (the owners' kind bits, packed) are ever tested.
    std::array<std::array<bool, kKinds>, kKinds> tested{};
    std::vector<Entry> entries;
    std::vector<std::size_t> players;
    std::vector<Pair> pairs;
};

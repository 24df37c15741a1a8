#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "objects/GameObject.h"

// The objects whose components the frame loop updates, in registration order.
// Beside the list it keeps one bit per place, set whenever the object there is
// switched on (see ActiveFlag) and cleared when the walk finds it off, so a
// frame's walk costs what the active objects cost, however many sleep.
class UpdateManager {
public:
    static UpdateManager* Instance();
    // Releases every listed object's components (see GameObject::ReleaseComponents).
    ~UpdateManager();

    void Add(std::shared_ptr<GameObject> object);
    void Remove(const ObjectSet& owners);

    // Calls `visit` with every active listed object, in list order (an object
    // listed twice, twice), as the frame's update does. An object switched on
    // by a visit is visited in the same walk when it comes later in the list,
    // as a walk over every place would find it. Nothing may be added to or
    // removed from the list meanwhile.
    template <typename Visit>
    void ForEachActive(Visit&& visit);
    // Every component of every active listed object, in list and component order.
    void Update(float deltaTime);

    // The object first listed at `place` was switched on.
    void SwitchedOn(int place);

    std::vector<std::shared_ptr<GameObject>> gameObjects;

private:
    using Word = std::uint64_t;
    static constexpr int kWordBits = 64;

    UpdateManager();
    void Awaken(std::size_t place);
    // Numbers the places afresh after the list changed.
    void Renumber();

    // Bit p of word p / 64: the object at place p may be active.
    std::vector<Word> awake;
    // (first place, later place) of every object listed more than once.
    std::vector<std::pair<int, int>> repeats;
};

template <typename Visit>
void UpdateManager::ForEachActive(Visit&& visit) {
    for (std::size_t word = 0; word < awake.size(); ++word) {
        // The places of this word not yet passed; a bit set behind the walk waits for the next.
        Word ahead = ~Word{0};
        while (const Word bits = awake[word] & ahead) {
            const int bit = __builtin_ctzll(bits);
            ahead = bit + 1 < kWordBits ? ~Word{0} << (bit + 1) : Word{0};
            const std::size_t place = word * kWordBits + static_cast<std::size_t>(bit);
            GameObject& object = *gameObjects[place];
            if (object.active) {
                visit(object);
            } else {
                awake[word] &= ~(Word{1} << bit);
            }
        }
    }
}

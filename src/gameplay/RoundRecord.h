#pragma once

#include <memory>
#include <vector>

class GameObject;

// How long each player has lasted in the current round. The play state feeds
// it the time of every frame that is played; paused frames are not fed.
// It shares the player objects with the object registry.
class RoundRecord {
public:
    struct Entry {
        std::shared_ptr<GameObject> player;
        int playerId;
        float seconds = 0.f;
        bool out = false;
    };

    // A fresh round for these players, all in play with no time.
    void Start(const std::vector<std::shared_ptr<GameObject>>& players);
    // Adds the frame to every player still in play and marks the ones that
    // have dropped out since the last frame; returns those, in list order.
    std::vector<std::shared_ptr<GameObject>> Advance(float deltaTime);
    // True once every player of a round with players is out.
    bool Over() const;
    // The players who lasted longest (several on a tie); empty without players.
    std::vector<Entry> Winners() const;

    std::vector<Entry> entries;
};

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
        // Rivals this player's bullets took out this round.
        int takedowns = 0;
        // How far the deflect key has recovered, 0 at a press to 1 when ready.
        float deflectReady = 1.f;
        // Rounds this player has taken in the match being played.
        int points = 0;
    };

    // One player taking out another with a deflected bullet.
    struct Takedown {
        int by;
        int of;
        // The round's time when it happened.
        float at;
    };

    // A fresh round for these players, all in play with no time.
    void Start(const std::vector<std::shared_ptr<GameObject>>& players);
    // Adds the frame to every player still in play and marks the ones that
    // have dropped out since the last frame, crediting each to the player
    // whose bullet it was; returns those, in list order.
    std::vector<std::shared_ptr<GameObject>> Advance(float deltaTime);
    // True once every player of a round with players is out.
    bool Over() const;
    // The players who lasted longest (several on a tie); empty without players.
    std::vector<Entry> Winners() const;

    std::vector<Entry> entries;
    std::vector<Takedown> takedowns;
    // The time played this round.
    float elapsed = 0.f;

private:
    void Credit(const Entry& victim);
};

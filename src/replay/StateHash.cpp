/*
 * Folds the state of play into one 64-bit number, value after value, so two games can be compared
 * without storing either state. StateHash walks the objects in the manager's order, then the
 * round, then the match if one is on, and the helpers above it each add one kind of state. The
 * order is part of the result: a value moved, added or dropped changes the hash, and replays
 * recorded before would then end as different.
 */
#include "replay/StateHash.h"

#include <cstring>

#include "gameplay/ControllerComponent.h"
#include "gameplay/Deflector.h"
#include "gameplay/PlayerController.h"
#include "gameplay/ProjectileController.h"
#include "gameplay/SpawnerController.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "physics/RigidBodyComponent.h"
#include "states/GameStateManager.h"

namespace {

// FNV-1a over 64 bits: a byte at a time, nothing to set up.
class Fingerprint {
public:
    // Takes the low byte first and all eight bytes each time, so the result does not hang on the
    // machine's byte order.
    void Add(std::uint64_t value) {
        for (int byte = 0; byte < 8; ++byte) {
            hash = (hash ^ ((value >> (8 * byte)) & 0xFF)) * kPrime;
        }
    }
    // By its bits, so that -0 and 0, or two NaNs, count as what they are.
    void Add(float value) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        Add(static_cast<std::uint64_t>(bits));
    }
    void Add(sf::Vector2f value) {
        Add(value.x);
        Add(value.y);
    }
    // Widened with its sign, so -1 goes in as eight bytes of 0xFF.
    void Add(int value) { Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(value))); }
    void Add(bool value) { Add(static_cast<std::uint64_t>(value)); }
    std::uint64_t Value() const { return hash; }

private:
    static constexpr std::uint64_t kPrime = 0x100000001B3ull;
    std::uint64_t hash = 0xCBF29CE484222325ull;
};

void AddBody(Fingerprint& print, const RigidBodyComponent& body) {
    print.Add(body.velocity);
    print.Add(body.acceleration);
    for (const sf::Vector2f& force : body.forces) {
        print.Add(force);
    }
    for (const sf::Vector2f& force : body.pendingForces) {
        print.Add(force);
    }
}

// The target by its player number: object ids grow with every level built.
int TargetOf(const SpawnerController& spawner) {
    // No target and a target that is no player give different numbers, -1 and -2, to keep the two
    // states apart.
    if (!spawner.target) {
        return -1;
    }
    const auto controller = spawner.target->GetComponent<PlayerController>();
    return controller ? controller->playerId : -2;
}

void AddSpawner(Fingerprint& print, const SpawnerController& spawner) {
    print.Add(spawner.fireTimer);
    print.Add(spawner.patternTimer);
    print.Add(spawner.pattern);
    print.Add(TargetOf(spawner));
}

// A component the object lacks adds nothing, so an object with no body goes straight from its
// rotation to its controller.
void AddObject(Fingerprint& print, const GameObject& object) {
    print.Add(object.active);
    print.Add(object.getPosition());
    print.Add(object.getRotation());
    if (const auto body = object.GetComponent<RigidBodyComponent>()) {
        AddBody(print, *body);
    }
    if (const auto controller = object.GetComponent<ControllerComponent>()) {
        print.Add(controller->direction);
    }
    if (const auto spawner = object.GetComponent<SpawnerController>()) {
        AddSpawner(print, *spawner);
    }
    if (const auto projectile = object.GetComponent<ProjectileController>()) {
        print.Add(projectile->shooter);
    }
    if (const auto deflector = object.GetComponent<Deflector>()) {
        print.Add(deflector->WindowOpen());
        print.Add(deflector->Readiness());
    }
}

void AddRound(Fingerprint& print, const RoundRecord& round) {
    print.Add(round.elapsed);
    for (const RoundRecord::Entry& entry : round.entries) {
        print.Add(entry.playerId);
        print.Add(entry.seconds);
        print.Add(entry.out);
        print.Add(entry.takedowns);
    }
}

void AddMatch(Fingerprint& print, const Match& match) {
    print.Add(static_cast<int>(match.phase));
    print.Add(match.phaseLeft);
    for (const Match::Standing& standing : match.standings) {
        print.Add(standing.points);
        print.Add(standing.seconds);
    }
}

}  // namespace

std::uint64_t StateHash() {
    Fingerprint print;
    // One of these tags is enough. Objects with none of them are left out, so they cannot make two
    // equal plays differ.
    const int inPlay = ObjectTag::Level | ObjectTag::Bullet | ObjectTag::Player | ObjectTag::Spawner;
    for (const auto& object : GameObjectManager::Instance()->gameObjects) {
        if (object->tags & inPlay) {
            AddObject(print, *object);
        }
    }
    const PlayState& play = *GameStateManager::Instance()->playState;
    AddRound(print, play.round);
    // Outside a match the tallies are left out, so whatever `match` still holds then cannot count.
    if (play.inMatch) {
        AddMatch(print, play.match);
    }
    return print.Value();
}

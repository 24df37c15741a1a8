/*
 * Plays a four-player arena by scripted keys and reduces its state to text and hashes that can be
 * compared exactly between runs. Start has to succeed first: it builds the game, enters play and
 * gives each player its keys and seed. Frame and FrameWith then move the script on one frame
 * before the game reads the keys, while Update leaves the script alone. Restart and LaunchBullets
 * fill the air from the bullet pool, and Snapshot and MotionDigest describe the result bit by bit.
 * All randomness here comes from stored seeds, so the order of the draws is part of the behaviour.
 */
#include "support/ArenaPlay.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <stdexcept>

#include "core/PlayArea.h"
#include "core/SettingsManager.h"
#include "gameplay/ProjectileController.h"
#include "input/InputManager.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "objects/UpdateManager.h"
#include "physics/PhysicsManager.h"
#include "physics/RigidBodyComponent.h"
#include "states/GameStateManager.h"
#include "states/ScreenNames.h"
#include "support/ProcessDisplay.h"

namespace {

const int kPlayers = 4;
const int kShortestWalk = 20;
const int kWalkSpread = 70;
// Direction keys are seen as held from a walk's second frame on, so the dash
// comes once the direction is set.
const int kDashFrame = 4;
const char* const kSectionPrefix = "player";
// ScriptKey's values index the key list that Start builds in this order, so the two lists must
// change together.
const char* const kScriptActions[] = {"up", "left", "down", "right", "dash"};
enum ScriptKey { kUp, kLeft, kDown, kRight, kDash };

// One linear congruential step, with unsigned wrap-around as the modulus. The low eight bits are
// dropped because they repeat with very short periods, which would show in the small remainders
// taken by the callers.
std::uint32_t NextRandom(std::uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}

// Copies the representation, so values that compare equal but differ in bits, such as 0 and -0,
// count as different.
std::uint32_t Bits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Takes the value byte by byte, lowest first, in the FNV-1a manner: xor, then multiply. Shifting
// instead of reading memory keeps the result independent of the machine's byte order.
std::uint64_t Mix(std::uint64_t hash, std::uint32_t value) {
    const std::uint64_t kPrime = 1099511628211ull;
    for (int i = 0; i < 4; ++i) {
        hash = (hash ^ ((value >> (8 * i)) & 0xffu)) * kPrime;
    }
    return hash;
}

// Pads to eight digits so every float has the same width: 1.0f gives 3f800000.
std::string Hex(float value) {
    std::ostringstream text;
    text << std::hex << std::setw(8) << std::setfill('0') << Bits(value);
    return text.str();
}

bool InMenu() {
    return GameStateManager::Instance()->GetCurrentStateName() == Screen::kMainMenu;
}

}  // namespace

// Passing one body's result as the next one's seed chains many bodies into one hash, which then
// also depends on their order.
std::uint64_t MotionDigest(const RigidBodyComponent& body, std::uint64_t seed) {
    const sf::Vector2f position = body.owner->getPosition();
    std::uint64_t hash = Mix(seed, body.owner->active ? 1u : 0u);
    for (float value : {position.x, position.y, body.velocity.x, body.velocity.y}) {
        hash = Mix(hash, Bits(value));
    }
    return hash;
}

ArenaPlay::ArenaPlay() = default;

bool ArenaPlay::Start(std::string& error, unsigned int poolSize) {
    UsePrivateDisplay();
    TestGame::Options options = FourPlayerArena();
    options.settings.push_back({"bullets", std::to_string(poolSize)});
    options.firstState = Screen::kMainMenu;
    try {
        test = std::make_unique<TestGame>(options);
    } catch (const std::runtime_error& failure) {
        // Only runtime errors become a reason for the caller; other exceptions pass through.
        error = failure.what();
        return false;
    }
    GameStateManager::Instance()->SwitchState(Screen::kPlay);

    SettingsManager* settings = SettingsManager::Instance();
    for (int player = 0; player < kPlayers; ++player) {
        ScriptedPlayer scripted;
        const std::string section = kSectionPrefix + std::to_string(player + 1);
        for (const char* action : kScriptActions) {
            scripted.keys.push_back(settings->GetKeybind(section, action));
        }
        // Gives the seeds 17, 7936, 15855 and 23774, so the players don't walk in step.
        scripted.seed = static_cast<std::uint32_t>(player) * 7919u + 17u;
        script.push_back(scripted);
    }
    return true;
}

// Sets the keys for the coming frame. A new player has no frames left, so the first call chooses a
// walk straight away. Walks go on counting down in the menu too.
void ArenaPlay::PlayScript() {
    // Back into play the frame after the last player was hit.
    if (InMenu()) {
        keyboard.Hold(sf::Keyboard::Space);
    } else {
        keyboard.Release(sf::Keyboard::Space);
    }
    for (ScriptedPlayer& player : script) {
        if (player.framesLeft == 0) {
            // Without this, a direction from the last walk would stay held and mix with the new
            // one.
            for (sf::Keyboard::Key key : player.keys) {
                keyboard.Release(key);
            }
            // The remainder is 0 to 69, which gives 20 to 89 frames.
            player.framesLeft = kShortestWalk + static_cast<int>(NextRandom(player.seed) % kWalkSpread);
            player.walkFrame = 0;
            // Each axis becomes -1, 0 or 1; when both are 0 the player stands still for the whole
            // walk.
            const int horizontal = static_cast<int>(NextRandom(player.seed) % 3) - 1;
            const int vertical = static_cast<int>(NextRandom(player.seed) % 3) - 1;
            player.dashes = NextRandom(player.seed) % 3 == 0;
            if (horizontal != 0) {
                keyboard.Hold(player.keys[horizontal < 0 ? kLeft : kRight]);
            }
            if (vertical != 0) {
                keyboard.Hold(player.keys[vertical < 0 ? kUp : kDown]);
            }
        }
        // The dash key is down for this one frame and let go on the next. Even the shortest walk,
        // 20 frames, gets this far.
        if (player.dashes && player.walkFrame == kDashFrame) {
            keyboard.Hold(player.keys[kDash]);
        } else {
            keyboard.Release(player.keys[kDash]);
        }
        ++player.walkFrame;
        --player.framesLeft;
    }
}

void ArenaPlay::Frame() {
    PlayScript();
    test->Frame(kFrame);
    ++frameNumber;
}

void ArenaPlay::Update() {
    // frameNumber stays as it is, so Snapshot's frame count covers scripted frames only.
    test->Frame(kFrame);
}

void ArenaPlay::Restart(int bullets) {
    // Spread without a pattern the physics could favour: steps by the golden
    // ratio over the area and round the circle.
    const float kGoldenFraction = 0.618034f;
    const float kTwoPi = 6.2831853f;
    const auto fraction = [](float value) { return value - std::floor(value); };
    GameStateManager::Instance()->Enter(Screen::kPlay);
    GameObjectManager* objects = GameObjectManager::Instance();
    for (int i = 0; i < bullets; ++i) {
        const auto bullet = objects->GetNextBullet();
        // Bullet 0 starts in the corner (0, 0) at angle 0. Bullet 1 starts at about 0.618 of the
        // width and 0.382 of the height, at 0.854 of a full turn.
        const float x = fraction(i * kGoldenFraction) * kPlayArea.x;
        const float y = fraction(i * kGoldenFraction * kGoldenFraction) * kPlayArea.y;
        const float angle = fraction(i * kGoldenFraction * 3.f) * kTwoPi;
        bullet->setPosition(x, y);
        bullet->GetComponent<ProjectileController>()->Fire({std::cos(angle), std::sin(angle)});
        bullet->active = true;
    }
}

void ArenaPlay::FrameWith(const PhysicsStep& step) {
    PlayScript();
    InputManager::Instance()->Update();
    PhysicsManager& physics = *PhysicsManager::Instance();
    physics.accumulator += kFrame;
    // The comparison is strict, so a remainder of exactly one frame waits. From an empty
    // accumulator the first call takes no step, and each later one takes a single step and leaves
    // one frame's time behind.
    while (physics.accumulator > kFrame) {
        step(kFrame);
        physics.accumulator -= kFrame;
    }
    UpdateObjects();
    GameStateManager::Instance()->currentState->Update(kFrame);
    ++frameNumber;
}

void ArenaPlay::UpdateObjects() {
    UpdateManager::Instance()->Update(kFrame);
}

void ArenaPlay::LaunchBullets(int count, bool ontoPlayers) {
    const float kClearance = 100.f;
    const std::uint32_t kOneOnAPlayerIn = 60;
    GameObjectManager* objects = GameObjectManager::Instance();
    const auto players = objects->GetPlayers();
    // Gives 0 up to just below the range, in 100000 steps. The seed lives in the object, so a
    // second launch continues the sequence instead of repeating the first.
    const auto random = [this](float range) {
        return static_cast<float>(NextRandom(launchSeed) % 100000u) / 100000.f * range;
    };
    const auto nearAPlayer = [&](sf::Vector2f at) {
        for (const auto& player : players) {
            const sf::Vector2f d = player->getPosition() - at;
            if (player->active && std::hypot(d.x, d.y) < kClearance) {
                return true;
            }
        }
        return false;
    };
    for (int i = 0; i < count; ++i) {
        const auto bullet = objects->GetNextBullet();
        sf::Vector2f at;
        // Drawn for every bullet, even when it goes unused. The one-in-sixty draw below happens
        // only with ontoPlayers, so the two modes run through the sequence differently.
        const auto& target = players[NextRandom(launchSeed) % players.size()];
        if (ontoPlayers && NextRandom(launchSeed) % kOneOnAPlayerIn == 0 && target->active) {
            at = target->getPosition() + sf::Vector2f(random(40.f), random(40.f));
        } else {
            // Draws again until the place is at least 100 units from every active player; inactive
            // ones don't count.
            do {
                at = {random(kPlayArea.x), random(kPlayArea.y)};
            } while (nearAPlayer(at));
        }
        bullet->setPosition(at);
        const auto body = bullet->GetComponent<RigidBodyComponent>();
        body->Update(0.f);
        // Each component lies from -1 to just below 1, so unlike in Restart the vector passed on
        // is not of unit length.
        bullet->GetComponent<ProjectileController>()->Fire({random(2.f) - 1.f, random(2.f) - 1.f});
        bullet->active = true;
    }
}

void ArenaPlay::NameBodiesApart() const {
    const auto& bodies = PhysicsManager::Instance()->bodies;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        // The index is appended to the present name, so a second call would lengthen the names
        // again.
        bodies[i]->owner->name += std::to_string(i);
    }
}

std::string ArenaPlay::NewLog() {
    // Binary mode keeps the count of bytes read equal to the file offset, which the next call
    // seeks to.
    std::ifstream log(test->tree->root() / "logs" / "Release.log", std::ios::binary);
    log.seekg(static_cast<std::streamoff>(logRead));
    std::ostringstream added;
    added << log.rdbuf();
    logRead += added.str().size();
    return added.str();
}

std::string ArenaPlay::Snapshot() const {
    std::ostringstream line;
    line << frameNumber << (InMenu() ? " menu" : " play");
    std::uint64_t others = 14695981039346656037ull;
    for (const auto& body : PhysicsManager::Instance()->bodies) {
        if (body->owner->tags & ObjectTag::Player) {
            const sf::Vector2f position = body->owner->getPosition();
            line << ' ' << (body->owner->active ? '+' : '-') << Hex(position.x) << ',' << Hex(position.y) << ','
                 << Hex(body->velocity.x) << ',' << Hex(body->velocity.y);
        } else {
            others = MotionDigest(*body, others);
        }
    }
    // The bullet count is written before the switch to hex, so it stays decimal while the digest
    // does not.
    line << " bullets " << ActiveBullets() << ' ' << std::hex << others;
    return line.str();
}

int ArenaPlay::ActiveBullets() const {
    int active = 0;
    for (const auto& bullet : GameObjectManager::Instance()->bullets) {
        active += bullet->active ? 1 : 0;
    }
    return active;
}

/*
 * Runs two clocks from each update: one draws a new firing pattern, the other turns the current
 * pattern into directions and fires one pooled bullet along each. The moving patterns take their
 * angle from the pattern clock, and a change of pattern is handled before a volley due in the same
 * update. The random draws share the simulation's source, so adding, dropping or reordering one
 * shifts the draws after it.
 */
#include "gameplay/SpawnerController.h"

#include <cmath>

#include "audio/SoundEffects.h"
#include "core/Angles.h"
#include "core/RandomSource.h"
#include "gameplay/Direction.h"
#include "gameplay/ProjectileController.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"

namespace {
const int kPatternCount = 8;  // Multispiral is never drawn
const float kFullTurn = 360.f;
}  // namespace

SpawnerController::SpawnerController(std::shared_ptr<GameObject> owner, sf::Vector2f facing, float fullAngle)
    : ControllerComponent(std::move(owner), 0.f, NormaliseDirection(facing)),
      objects(GameObjectManager::Instance()),
      fullAngle(fullAngle),
      halfAngle(fullAngle * 0.5f) {
    // The intervals already hold their defaults here, as member initialisers run before the
    // constructor's body.
    DrawFireTimer();
}

// Spawners start at random points of their clock so they fire out of step.
void SpawnerController::DrawFireTimer() {
    // The interval is cut to whole units first: 10 gives 1000 steps, so a start from 0 to 9.99.
    const int hundredths = static_cast<int>(fireInterval) * 100;
    fireTimer = static_cast<float>(RandomSource::Simulation()->Below(hundredths)) / 100.f;
}

void SpawnerController::Restart() {
    DrawFireTimer();
    patternTimer = 0.f;
    pattern = Line;
    // With no target, the next aimed volley chooses one afresh.
    target.reset();
}

void SpawnerController::Update(float deltaTime) {
    patternTimer += deltaTime;
    if (patternTimer >= patternInterval) {
        ChangePattern();
        // Subtracting keeps the overrun, so the clock does not drift: 10.02 goes on from 0.02. One
        // update makes at most one change and one volley, however long the frame.
        patternTimer -= patternInterval;
    }
    fireTimer += deltaTime;
    if (fireTimer >= fireInterval) {
        FireVolley(VolleyDirections());
        fireTimer -= fireInterval;
    }
}

void SpawnerController::ChangePattern() {
    pattern = RandomSource::Simulation()->Below(kPatternCount);
    if (pattern == Aiming) {
        ChooseTarget();
    }
}

void SpawnerController::ChooseTarget() {
    const auto players = objects->GetPlayers();
    // With no players in the list, an earlier target is kept.
    if (!players.empty()) {
        target = players[static_cast<std::size_t>(RandomSource::Simulation()->Next()) % players.size()];
    }
}

sf::Vector2f SpawnerController::Rotated(float degrees) const {
    // With y pointing down the screen, a positive angle turns clockwise: the facing (0, -1) turned
    // by 90 degrees becomes (1, 0).
    const float r = degrees * kDegreesToRadians;
    return {direction.x * std::cos(r) - direction.y * std::sin(r), direction.x * std::sin(r) + direction.y * std::cos(r)};
}

float SpawnerController::SweepAngle() const {
    // Goes evenly from one edge of the opening to the other: with 90 degrees and an interval of
    // 10, the clock at 0 gives -45, at 5 gives 0 and near 10 almost 45.
    return fullAngle / patternInterval * patternTimer - halfAngle;
}

float SpawnerController::WaveAngle() const {
    const float half = patternInterval * 0.5f;
    // Rises for the first half of the interval and falls back in the second. With 90 degrees and
    // an interval of 10, the angle is -45 at 0, 45 at 5 and near -45 again at the end.
    const float w = half > patternTimer ? patternTimer : patternInterval - patternTimer;
    return fullAngle / half * w - halfAngle;
}

float SpawnerController::SpiralAngle() const {
    // Makes a full turn whatever the opening, which only sets the start: 90 degrees runs from -45
    // towards 315.
    return kFullTurn / patternInterval * patternTimer - halfAngle;
}

sf::Vector2f SpawnerController::AimedDirection() {
    if (!target) {
        ChooseTarget();
    }
    // Without any player there is nothing to aim at: fire along the facing.
    if (!target) {
        return direction;
    }
    return NormaliseDirection(target->getPosition() - owner->getPosition());
}

sf::Vector2f SpawnerController::RandomDirection() const {
    const int wholeAngle = static_cast<int>(fullAngle);
    // An opening below one degree leaves no whole angle to draw from.
    if (wholeAngle < 1) {
        return Rotated(-halfAngle);
    }
    // Draws whole degrees only: an opening of 90 gives -45 to 44.
    return Rotated(static_cast<float>(RandomSource::Simulation()->Below(wholeAngle)) - halfAngle);
}

std::vector<sf::Vector2f> SpawnerController::VolleyDirections() {
    const float quarterAngle = halfAngle * 0.5f;
    switch (pattern) {
    case Wave: return {Rotated(WaveAngle())};
    case Line: return {direction};
    case Sweep: return {Rotated(SweepAngle())};
    case Aiming: return {AimedDirection()};
    case Multiline: return {Rotated(-quarterAngle), direction, Rotated(quarterAngle)};
    case Multisweep: {
        const float s = SweepAngle();
        // The outer two keep a fixed distance from the middle one: with an opening of 90 and a
        // sweep angle of 0 they fly at -22.5 and 22.5.
        return {Rotated(s), Rotated(s - quarterAngle), Rotated(s + quarterAngle)};
    }
    case Random: return {RandomDirection()};
    case Spiral: return {Rotated(SpiralAngle())};
    case Multispiral: {
        const sf::Vector2f spiral = Rotated(SpiralAngle());
        return {spiral, spiral, spiral, spiral};
    }
    default: return {};
    }
}

void SpawnerController::FireVolley(const std::vector<sf::Vector2f>& directions) {
    std::vector<std::shared_ptr<GameObject>> volley;
    for (std::size_t i = 0; i < directions.size(); ++i) {
        volley.push_back(objects->GetNextBullet());
    }
    for (std::size_t i = 0; i < volley.size(); ++i) {
        volley[i]->setPosition(owner->getPosition());
        volley[i]->GetComponent<ProjectileController>()->Fire(directions[i]);
        volley[i]->active = true;
    }
    // A pattern without directions gives an empty volley, which stays silent.
    if (!volley.empty()) {
        SoundEffects::Instance()->Play("Shot");
    }
}

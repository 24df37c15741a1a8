#pragma once

#include <SFML/System/Vector2.hpp>
#include <cstdint>
#include <memory>
#include <vector>

#include "objects/GameObject.h"
#include "physics/BroadPhase.h"
#include "physics/CollisionData.h"
#include "physics/StaticBlockers.h"

class CollisionComponent;
class RigidBodyComponent;

// The physics pass over every body: finds touching player-bullet and
// player-blocker pairs, reports them, pushes players out of blockers and
// integrates all active bodies. Players are kept from passing through
// blockers and from leaving the play area, however long the step.
class PhysicsManager {
public:
    static PhysicsManager* Instance();
    // Releases the components of every body's owner (see GameObject::ReleaseComponents).
    ~PhysicsManager();

    void AddBody(std::shared_ptr<RigidBodyComponent> body);
    // The owner of the body at this place in the list was switched on (see ActiveFlag).
    void SwitchedOn(int index) { broadPhase.SwitchedOn(index); }
    void SwitchedOff(int index) { broadPhase.SwitchedOff(index); }
    // Forgets the bodies these objects own, and this step's contacts.
    void Remove(const ObjectSet& owners);
    // Runs the steps one frame calls for: each is as long as the frame, and
    // they run while the accumulated time exceeds it. Returns the step count.
    int Advance(float frameTime);
    void Step(float dt);

    // The parts of a step besides finding the pairs: the shape tests of one
    // pair, a in front of b in the body list, with their reports and contacts;
    // resolving the contacts; moving the bodies. Public so that the plain pair
    // loop the tests and benchmarks compare with runs exactly these.
    void DetectPair(const std::shared_ptr<RigidBodyComponent>& a, const std::shared_ptr<RigidBodyComponent>& b);
    void Resolve();
    void Integrate(float dt);

    std::vector<std::shared_ptr<RigidBodyComponent>> bodies;
    std::vector<std::shared_ptr<CollisionData>> collisions;
    float accumulator = 0.f;
    // When set, bodies lose as much speed over this length of time as one
    // step used to take off, so that steps of any length slow them alike;
    // when 0, every step damps by the same factor, whatever its length.
    float dampingStep = 0.f;

private:
    PhysicsManager();
    using Box = StaticBlockers::Rect;

    void Detect();
    const std::vector<std::uint32_t>& BodiesToIntegrate(float dt);
    // Integrates the listed bodies only, in list order.
    void IntegrateListed(float dt, const std::vector<std::uint32_t>& listed);
    // The bullets the broad phase keeps apart, after the listed bodies.
    void IntegrateBullets(float dt);
    // `only`, when set, is the body's one collider.
    void IntegrateBody(RigidBodyComponent& body, float dt, CollisionComponent* only = nullptr);
    // The forces' and the damping's work on a body's speed; its move this step.
    sf::Vector2f Accelerate(RigidBodyComponent& body, float dt);
    float DampingFor(float dt);
    sf::Vector2f ConfinePlayer(RigidBodyComponent& player, sf::Vector2f displacement);
    void GatherBlockerBoxes();
    void GatherBlockerBox(const RigidBodyComponent& body);
    sf::Vector2f StopBeforeBlockers(sf::Vector2f centre, sf::Vector2f displacement);

    BroadPhase broadPhase;
    // Bodies of this step's contacts, and the bodies this step integrates.
    std::vector<std::uint32_t> touched;
    std::vector<std::uint32_t> integrated;
    // The active blockers' boxes as this step's integration found them,
    // gathered once a player first moves.
    std::vector<Box> blockerBoxes;
    bool blockerBoxesGathered = false;
    // The damping of a step of the length last asked for, at the damping step then set.
    float dampedStepLength = 0.f;
    float dampedOver = 0.f;
    float stepDamping = 1.f;
    // When set, the bodies active as the step began, the only ones whose
    // boxes can count.
    const BroadPhase* activeAtStart = nullptr;
    // The resting blockers' boxes the lists leave out, when they hold this step.
    const StaticBlockers* staticBoxes = nullptr;
};

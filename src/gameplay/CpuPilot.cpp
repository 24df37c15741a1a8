#include "gameplay/CpuPilot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "core/PlayArea.h"
#include "gameplay/Deflector.h"

namespace {

// Measured with the strength tool (see the README's table): hard reacts in
// about 50 ms and sees furthest ahead, easy in about 250 ms and never dashes.
// Seeing much further than half a second does harm: every way it could hold
// meets a bullet some time, and it runs from far-off ones into narrow places.
const CpuPilot::Tuning kEasy{0.25f, 1.f / 20.f, 0.35f, false, false};
const CpuPilot::Tuning kNormal{0.2f, 1.f / 15.f, 0.4f, true, false};
const CpuPilot::Tuning kHard{0.05f, 1.f / 20.f, 0.5f, true, true};

// How the avatar answers the keys, as a player learns it by playing: the
// movement force on a player's mass, the dash's one-step push, and the
// physics pass's damping of every step.
const float kMoveAcceleration = 500.f / 0.25f;
const float kDashAcceleration = 20000.f / 0.25f;
const float kDamping = 0.95f;
// The fastest a player walks, for what could come near at all.
const float kTopWalkSpeed = 650.f;
// The press should land early in the window, with some room for error.
const float kDeflectEarliest = 0.02f;
const float kDeflectLatest = 0.16f;
// Turns a bullet so close to a rival's bearing count as sent at the rival.
const float kAimCosine = 0.9f;

const int kStepsAtOnce = 2;
// The pilot foresees in steps of one frame at 60 a second, the step the
// game's forces and damping were tuned at (a fixed step keeps their effect
// per second), whatever the length of the frames or ticks it is asked in.
const float kModelStep = 1.f / 60.f;

// What a plan costs: being hit outweighs everything else; then bullets
// passing closer than the margin, pushing into walls, a cramped end and a far
// roaming goal, in that order.
const float kHitCost = 1000.f;
const float kSafeMargin = 36.f;
const float kCloseCallCost = 40.f;
const float kBlockedStepCost = 2.f;
// Only the push into a wall it is about to make counts: later ones it will
// think again about, and counting them would keep it off the walls of a
// narrow lane, the only way out of bullets flying along it.
const float kWallPushHorizon = 0.25f;
const float kWantedRoom = 120.f;
const float kCrampedCost = 20.f;
const float kRoamCostPerPixel = 0.02f;
// Keeping the heading it has, unless another is clearly better: no dithering.
const float kKeepHeadingBonus = 1.f;
// Standing still for a bullet it can send at a rival beats roaming, not dodging others.
const float kAwaitDeflectCost = 30.f;
const int kDashesTried = 3;
// Between two dashes, as a person's thumb needs.
const float kDashRest = 0.6f;

const float kRoamMargin = 200.f;
const float kRoamClearance = 60.f;
const float kShortestRoam = 2.f;
const float kLongestRoam = 4.f;
const float kRoamReached = 40.f;
const int kRoamTries = 10;

const sf::Vector2i kHeadings[] = {{0, 0},  {0, -1}, {1, -1}, {1, 0},  {1, 1},
                                  {0, 1},  {-1, 1}, {-1, 0}, {-1, -1}};
const float kDiagonal = 0.70710678f;

float Dot(sf::Vector2f a, sf::Vector2f b) {
    return a.x * b.x + a.y * b.y;
}

float Length(sf::Vector2f v) {
    return std::sqrt(Dot(v, v));
}

// A heading as the direction normalisation makes it: diagonals shortened to unit length.
sf::Vector2f Unit(sf::Vector2i heading) {
    const sf::Vector2f v(static_cast<float>(heading.x), static_cast<float>(heading.y));
    return heading.x != 0 && heading.y != 0 ? v * kDiagonal : v;
}

// How far a circle at `centre` is from the box, beyond its radius; negative when they overlap.
float Gap(sf::Vector2f centre, float radius, const sf::FloatRect& box) {
    const sf::Vector2f nearest(std::clamp(centre.x, box.left, box.left + box.width),
                               std::clamp(centre.y, box.top, box.top + box.height));
    return Length(centre - nearest) - radius;
}

bool Overlaps(sf::Vector2f centre, float radius, const std::vector<sf::FloatRect>& boxes) {
    return std::any_of(boxes.begin(), boxes.end(), [&](const sf::FloatRect& box) {
        const sf::Vector2f nearest(std::clamp(centre.x, box.left, box.left + box.width),
                                   std::clamp(centre.y, box.top, box.top + box.height));
        const sf::Vector2f gap = centre - nearest;
        return Dot(gap, gap) < radius * radius;
    });
}

// When the point moving at `velocity` from `offset` (relative to a still centre)
// first comes within `reach`; infinity if it does not.
float TimeToReach(sf::Vector2f offset, sf::Vector2f velocity, float reach) {
    const float a = Dot(velocity, velocity);
    const float b = 2.f * Dot(offset, velocity);
    const float c = Dot(offset, offset) - reach * reach;
    if (c <= 0.f) {
        return 0.f;
    }
    const float discriminant = b * b - 4.f * a * c;
    if (a == 0.f || discriminant < 0.f) {
        return std::numeric_limits<float>::infinity();
    }
    const float first = (-b - std::sqrt(discriminant)) / (2.f * a);
    return first >= 0.f ? first : std::numeric_limits<float>::infinity();
}

}  // namespace

const CpuPilot::Tuning& CpuPilot::TuningOf(CpuSkill skill) {
    switch (skill) {
    case CpuSkill::Easy:
        return kEasy;
    case CpuSkill::Hard:
        return kHard;
    case CpuSkill::Normal:
        break;
    }
    return kNormal;
}

CpuPilot::CpuPilot(CpuSkill skill, std::uint32_t seed) : skill(skill), tuning(TuningOf(skill)), seed(seed) {
    Reset();
}

void CpuPilot::Reset() {
    random.seed(seed);
    clock = 0.f;
    // It looks at once; then pilots of odd seeds put off their second look by
    // half an interval, so that pilots think in turn and share the cost.
    nextThink = 0.f;
    firstLook = true;
    dashRestUntil = 0.f;
    deflectRestUntil = 0.f;
    roamUntil = 0.f;
    pending.clear();
    acting = Plan{};
}

bool CpuPilot::LooksAfter(float deltaTime) const {
    return clock + deltaTime >= nextThink;
}

PlayerInput CpuPilot::Decide(const PilotView& view, float deltaTime) {
    clock += deltaTime;
    if (clock >= nextThink) {
        pending.push_back({clock + tuning.reaction, Think(view)});
        const float putOff = firstLook && seed % 2 ? 0.5f : 0.f;
        nextThink = clock + tuning.thinkInterval * (1.f + putOff);
        firstLook = false;
    }
    PlayerInput input;
    while (!pending.empty() && pending.front().at <= clock) {
        const Plan& plan = pending.front().plan;
        acting.heading = plan.heading;
        input.Set(PlayerInput::Dash, input.Holds(PlayerInput::Dash) || plan.dash);
        input.Set(PlayerInput::Deflect, input.Holds(PlayerInput::Deflect) || plan.deflect);
        pending.pop_front();
    }
    input.Set(PlayerInput::Up, acting.heading.y < 0);
    input.Set(PlayerInput::Down, acting.heading.y > 0);
    input.Set(PlayerInput::Left, acting.heading.x < 0);
    input.Set(PlayerInput::Right, acting.heading.x > 0);
    return input;
}

CpuPilot::Plan CpuPilot::Think(const PilotView& view) {
    // From a press until its window closes, it waits for the bullet it pressed for.
    const bool deflecting = clock < deflectRestUntil;
    const bool canDeflect = tuning.deflects && view.deflectReady && !deflecting;
    // A bullet it can send at a rival is let come, not dodged.
    const PilotView::Body* forRival = canDeflect || (tuning.deflects && deflecting) ? BulletForRival(view) : nullptr;
    ForeseeBullets(view, forRival);
    CommitPending();
    const float travel = (kTopWalkSpeed + Length(view.self.velocity)) * (tuning.reaction + tuning.lookAhead);
    nearBlockers.clear();
    for (const sf::FloatRect& box : view.blockers) {
        if (Gap(view.self.centre, view.self.radius, box) < travel + kWantedRoom) {
            nearBlockers.push_back(box);
        }
    }
    if (clock >= roamUntil || Length(view.self.centre - roamGoal) < kRoamReached) {
        ChooseRoamGoal(view);
    }
    Plan plan;
    plan.heading = acting.heading;
    Forecast best{std::numeric_limits<float>::infinity(), true};
    const auto consider = [&](sf::Vector2i heading, bool dash) {
        Forecast forecast = Foresee(view, heading, dash);
        if (!dash) {
            walkingCosts.push_back({forecast.cost, heading});
        }
        if (heading == acting.heading && !dash) {
            forecast.cost -= kKeepHeadingBonus;
        }
        if (forRival && heading != sf::Vector2i(0, 0)) {
            forecast.cost += kAwaitDeflectCost;
        }
        if (forecast.cost < best.cost) {
            best = forecast;
            plan.heading = heading;
            plan.dash = dash;
        }
    };
    walkingCosts.clear();
    for (const sf::Vector2i heading : kHeadings) {
        consider(heading, false);
    }
    if (best.hit && tuning.dashes && clock >= dashRestUntil) {
        // A dash is tried along the ways that walking got furthest with.
        std::sort(walkingCosts.begin(), walkingCosts.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        int tried = 0;
        for (const auto& [cost, heading] : walkingCosts) {
            if (heading != sf::Vector2i(0, 0) && tried++ < kDashesTried) {
                consider(heading, true);
            }
        }
    }
    if (plan.dash) {
        dashRestUntil = clock + kDashRest;
    }
    const bool sendBack = forRival && InDeflectWindow(ArrivalAtRing(view, *forRival));
    const bool lastResort = best.hit && AnyInDeflectWindow(view);
    if (canDeflect && (sendBack || lastResort)) {
        plan.deflect = true;
        deflectRestUntil = clock + tuning.reaction + Deflector::kWindow;
    }
    return plan;
}

void CpuPilot::CommitPending() {
    const int steps = static_cast<int>(std::lround(tuning.reaction / kModelStep));
    committed.assign(steps, {acting.heading, false});
    for (const Pending& waiting : pending) {
        const int from = std::clamp(static_cast<int>(std::lround((waiting.at - clock) / kModelStep)), 0, steps);
        for (int step = from; step < steps; ++step) {
            committed[step] = {waiting.plan.heading, waiting.plan.dash && step == from};
        }
    }
}

int CpuPilot::StepsAhead() const {
    return std::max(kSamples * kStepsAtOnce,
                    static_cast<int>(std::lround((tuning.reaction + tuning.lookAhead) / kModelStep)));
}

void CpuPilot::ForeseeBullets(const PilotView& view, const PilotView::Body* ignored) {
    const int steps = StepsAhead();
    const int reacting = static_cast<int>(committed.size());
    // How far the player could be from where it stands at each sample time,
    // running flat out (and dashing, if it dashes) from the speed it has: a
    // bullet farther than that then cannot touch it, whatever it does.
    std::array<float, kSamples> farthest{};
    float speed = Length(view.self.velocity);
    float distance = 0.f;
    for (int step = 1, sample = 0; step <= steps && sample < kSamples; ++step) {
        if (tuning.dashes && step == reacting + 1) {
            speed += kDashAcceleration * kModelStep;
        }
        speed = (speed + kMoveAcceleration * kModelStep) * kDamping;
        distance += speed * kModelStep;
        if (step == SampleStep(sample, steps)) {
            farthest[sample++] = distance;
        }
    }
    const float horizon = static_cast<float>(steps) * kModelStep;
    // The bullets that can come near at all: most are dropped on their path's
    // closest approach alone, before any sample is looked at.
    near.clear();
    for (const PilotView::Body& bullet : view.bullets) {
        if (bullet.owner == view.playerId || &bullet == ignored) {
            continue;  // its own bullets pass through it
        }
        const sf::Vector2f offset = bullet.centre - view.self.centre;
        const float squaredSpeed = Dot(bullet.velocity, bullet.velocity);
        const float closestAt =
            squaredSpeed > 0.f ? std::clamp(-Dot(offset, bullet.velocity) / squaredSpeed, 0.f, horizon) : 0.f;
        const sf::Vector2f closest = offset + bullet.velocity * closestAt;
        const float within = farthest[kSamples - 1] + view.self.radius + bullet.radius + kSafeMargin;
        if (Dot(closest, closest) < within * within) {
            near.push_back(&bullet);
        }
    }
    foreseen.clear();
    for (int sample = 0; sample < kSamples; ++sample) {
        rowStarts[sample] = foreseen.size();
        const float at = static_cast<float>(SampleStep(sample, steps)) * kModelStep;
        for (const PilotView::Body* bullet : near) {
            const float reach = view.self.radius + bullet->radius;
            const sf::Vector2f centre = bullet->centre + bullet->velocity * at;
            const sf::Vector2f gap = centre - view.self.centre;
            const float within = farthest[sample] + reach + kSafeMargin;
            if (Dot(gap, gap) < within * within) {
                foreseen.push_back({centre, reach});
            }
        }
    }
    rowStarts[kSamples] = foreseen.size();
}

int CpuPilot::SampleStep(int sample, int steps) {
    return (sample + 1) * (steps / kStepsAtOnce) / kSamples * kStepsAtOnce;
}

CpuPilot::Forecast CpuPilot::Foresee(const PilotView& view, sf::Vector2i heading, bool dash) const {
    const int steps = StepsAhead();
    const float radius = view.self.radius;
    sf::Vector2f centre = view.self.centre;
    sf::Vector2f velocity = view.self.velocity;
    Forecast forecast;
    int blockedSteps = 0;
    int sample = 0;
    const int reacting = static_cast<int>(committed.size());
    const int pushesCounted = reacting + static_cast<int>(std::lround(kWallPushHorizon / kModelStep));
    // Two frames at a time, which halves the cost and moves the player a
    // bullet's width at most, so that no wall is passed unseen.
    for (int step = kStepsAtOnce; step <= steps && sample < kSamples; step += kStepsAtOnce) {
        // Until its reaction time has passed, it goes on as already decided.
        const int first = step - kStepsAtOnce;
        const bool deciding = first >= reacting;
        const Plan& plan = deciding ? Plan{heading, dash && first < reacting + kStepsAtOnce} : committed[first];
        if (plan.dash) {
            velocity += Unit(plan.heading) * kDashAcceleration * kModelStep;
        }
        // Both frames' damped pushes at once: v2 = v0 d^2 + a h (d + d^2), moved by h (v1 + v2).
        const sf::Vector2f push = Unit(plan.heading) * kMoveAcceleration * kModelStep;
        const sf::Vector2f afterOne = (velocity + push) * kDamping;
        velocity = (afterOne + push) * kDamping;
        const sf::Vector2f move = (afterOne + velocity) * kModelStep;
        // Each axis on its own, as a body slides along a wall it pushes into.
        sf::Vector2f moved(std::clamp(centre.x + move.x, radius, kPlayArea.x - radius), centre.y);
        const bool walledX = Overlaps(moved, radius, nearBlockers);
        const int counts = step <= pushesCounted ? 1 : 0;
        if (walledX || moved.x != centre.x + move.x) {
            moved.x = walledX ? centre.x : moved.x;
            velocity.x = 0.f;
            blockedSteps += counts;
        }
        moved.y = std::clamp(centre.y + move.y, radius, kPlayArea.y - radius);
        const bool walledY = Overlaps(moved, radius, nearBlockers);
        if (walledY || moved.y != centre.y + move.y) {
            moved.y = walledY ? centre.y : moved.y;
            velocity.y = 0.f;
            blockedSteps += counts;
        }
        centre = moved;
        if (step != SampleStep(sample, steps)) {
            continue;
        }
        const float soon = 1.f - 0.5f * static_cast<float>(sample) / kSamples;
        for (std::size_t i = rowStarts[sample]; i < rowStarts[sample + 1]; ++i) {
            const sf::Vector2f gap = foreseen[i].centre - centre;
            const float squared = Dot(gap, gap);
            const float reach = foreseen[i].reach;
            const float wary = reach + kSafeMargin;
            if (squared >= wary * wary) {
                continue;
            }
            if (squared < reach * reach) {
                forecast.hit = true;
                break;
            }
            const float shortfall = (wary - std::sqrt(squared)) / kSafeMargin;
            forecast.cost += kCloseCallCost * soon * shortfall * shortfall;
        }
        if (forecast.hit) {
            forecast.cost += kHitCost * (1.f + static_cast<float>(kSamples - sample) / kSamples);
            break;
        }
        ++sample;
    }
    forecast.cost += kBlockedStepCost * static_cast<float>(blockedSteps);
    float room = std::min({centre.x - radius, kPlayArea.x - radius - centre.x, centre.y - radius,
                           kPlayArea.y - radius - centre.y});
    for (const sf::FloatRect& box : nearBlockers) {
        room = std::min(room, Gap(centre, radius, box));
    }
    forecast.cost += kCrampedCost * std::max(0.f, kWantedRoom - room) / kWantedRoom;
    forecast.cost += kRoamCostPerPixel * Length(roamGoal - centre);
    return forecast;
}

float CpuPilot::ArrivalAtRing(const PilotView& view, const PilotView::Body& bullet) const {
    const float reach = view.self.radius + Deflector::kRingMargin + bullet.radius;
    return TimeToReach(bullet.centre - view.self.centre, bullet.velocity - view.self.velocity, reach);
}

bool CpuPilot::InDeflectWindow(float arrival) const {
    return arrival >= tuning.reaction + kDeflectEarliest && arrival <= tuning.reaction + kDeflectLatest;
}

const PilotView::Body* CpuPilot::BulletForRival(const PilotView& view) const {
    for (const PilotView::Body& bullet : view.bullets) {
        if (bullet.owner == view.playerId) {
            continue;
        }
        const float arrival = ArrivalAtRing(view, bullet);
        if (arrival > tuning.reaction + tuning.lookAhead) {
            continue;
        }
        // Where it meets the ring, seen from the player: the way it will be sent.
        const sf::Vector2f at = bullet.centre - view.self.centre + (bullet.velocity - view.self.velocity) * arrival;
        const sf::Vector2f outwards = at / std::max(Length(at), 1e-3f);
        for (const PilotView::Body& rival : view.rivals) {
            const sf::Vector2f bearing = rival.centre - view.self.centre;
            if (Dot(outwards, bearing) > kAimCosine * Length(bearing)) {
                return &bullet;
            }
        }
    }
    return nullptr;
}

bool CpuPilot::AnyInDeflectWindow(const PilotView& view) const {
    return std::any_of(view.bullets.begin(), view.bullets.end(), [&](const PilotView::Body& bullet) {
        return bullet.owner != view.playerId && InDeflectWindow(ArrivalAtRing(view, bullet));
    });
}

void CpuPilot::ChooseRoamGoal(const PilotView& view) {
    std::uniform_real_distribution<float> across(kRoamMargin, kPlayArea.x - kRoamMargin);
    std::uniform_real_distribution<float> down(kRoamMargin, kPlayArea.y - kRoamMargin);
    std::uniform_real_distribution<float> lasting(kShortestRoam, kLongestRoam);
    roamGoal = view.self.centre;
    for (int attempt = 0; attempt < kRoamTries; ++attempt) {
        const sf::Vector2f goal(across(random), down(random));
        if (!Overlaps(goal, kRoamClearance, view.blockers)) {
            roamGoal = goal;
            break;
        }
    }
    roamUntil = clock + lasting(random);
}

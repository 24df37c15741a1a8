#pragma once

#include <SFML/System/Vector2.hpp>
#include <array>
#include <cstdint>
#include <deque>
#include <random>
#include <utility>
#include <vector>

#include "core/CpuSkill.h"
#include "gameplay/PilotView.h"
#include "input/PlayerInput.h"

// A CPU player's mind. Each frame it is shown what a person would see and
// answers with the actions a person has: the four directions held, and dash
// and deflect pressed. It tries each of the eight headings and standing
// still against where the bullets will be, keeping clear of blockers and
// walls, and acts on what it chose only after its reaction time, as a person
// would. Its own random numbers (for where to roam) come from its seed, so the
// same frames give the same actions.
class CpuPilot {
public:
    // What sets the skills apart; measured by the strength tool.
    struct Tuning {
        // From seeing to acting, seconds.
        float reaction;
        // Between one look and the next, seconds: quicker than it reacts,
        // and no quicker than it needs (thinking is most of its cost).
        float thinkInterval;
        // How far beyond its reaction it foresees the bullets and itself, seconds.
        float lookAhead;
        bool dashes;
        // Deflects bullets towards rivals, and when nothing else saves it.
        bool deflects;
    };

    static const Tuning& TuningOf(CpuSkill skill);

    CpuPilot(CpuSkill skill, std::uint32_t seed);

    // Whether the next Decide, `deltaTime` after the last, looks at the view;
    // in other frames it only carries out what it decided before, so the view
    // need not be gathered.
    bool LooksAfter(float deltaTime) const;
    // The actions held this frame, `deltaTime` after the last: dash and
    // deflect are held for the one frame they are pressed in.
    PlayerInput Decide(const PilotView& view, float deltaTime);
    // A new round: nothing pending, nothing held, the seed's numbers from the start.
    void Reset();

    CpuSkill skill;

private:
    // A plan is a heading (each axis -1, 0 or +1) and the presses that go with it.
    struct Plan {
        sf::Vector2i heading;
        bool dash = false;
        bool deflect = false;
    };
    struct Forecast {
        float cost = 0.f;
        bool hit = false;
    };
    struct Pending {
        float at;
        Plan plan;
    };

    Plan Think(const PilotView& view);
    // What it will do through its reaction time, step by step: the plans
    // already made and not yet acted on.
    void CommitPending();
    // The model steps the look-ahead spans.
    int StepsAhead() const;
    // Where the bullets that can come near in the look-ahead will be at each
    // sample time; all but `ignored`.
    void ForeseeBullets(const PilotView& view, const PilotView::Body* ignored);
    // What holding `heading` (after a dash along it) through the look-ahead would cost.
    Forecast Foresee(const PilotView& view, sf::Vector2i heading, bool dash) const;
    // When the bullet first reaches the deflect's ring, if it stays its course and the player stands.
    float ArrivalAtRing(const PilotView& view, const PilotView::Body& bullet) const;
    // A press now opens the window just before a bullet arriving then.
    bool InDeflectWindow(float arrival) const;
    // A bullet coming within the look-ahead that a deflect would send at a rival; null if none.
    const PilotView::Body* BulletForRival(const PilotView& view) const;
    bool AnyInDeflectWindow(const PilotView& view) const;
    void ChooseRoamGoal(const PilotView& view);

    const Tuning& tuning;
    std::uint32_t seed;
    std::mt19937 random;
    float clock = 0.f;
    float nextThink = 0.f;
    bool firstLook = true;
    float dashRestUntil = 0.f;
    float deflectRestUntil = 0.f;
    float roamUntil = 0.f;
    sf::Vector2f roamGoal;
    std::deque<Pending> pending;
    Plan acting;
    // A bullet where it will be at a sample time, and how near it may come before it hits.
    struct Foreseen {
        sf::Vector2f centre;
        float reach;
    };
    // The times in the look-ahead at which bullets and player are compared.
    static constexpr int kSamples = 8;

    // The model step of a sample.
    static int SampleStep(int sample, int steps);

    // Sample by sample, the bullets that could touch the player then: those of
    // sample k from rowStarts[k] up to rowStarts[k + 1].
    std::vector<Foreseen> foreseen;
    std::vector<const PilotView::Body*> near;
    std::vector<std::pair<float, sf::Vector2i>> walkingCosts;
    std::array<std::size_t, kSamples + 1> rowStarts{};
    std::vector<sf::FloatRect> nearBlockers;
    std::vector<Plan> committed;
};

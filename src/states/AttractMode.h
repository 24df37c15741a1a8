#pragma once

#include <SFML/Window/Event.hpp>
#include <array>
#include <functional>

#include "core/CpuSkill.h"
#include "core/PlayerDevice.h"
#include "core/PlayerNames.h"

// When nobody has touched the game for a while on the menu, the menu's
// background shows the arena in play with four CPU players; any key or click
// brings the menu back as it was, and does nothing else. The demo borrows
// the players' devices and number only in memory, so nothing of it is saved,
// and it keeps out of the rounds' record, the best times and the replays.
class AttractMode {
public:
    // Builds the level for `players` players in place of the current one,
    // components started; false when it cannot.
    using LevelBuilder = std::function<bool(unsigned int players)>;

    explicit AttractMode(LevelBuilder rebuild);

    // Each step of the simulation, before the keys are read: on the menu with
    // nobody there the demo begins after the settings' wait; in the demo, a
    // key just pressed ends it, and a round down to its last player starts over.
    void Update(float seconds);
    // Every window event, before anything else sees it: any input wakes the
    // menu, and a key, click or pad button ends the demo. True when the event
    // ended the demo, is the release of the click that did, or is a key let
    // go during it: it then goes no further.
    bool OnEvent(const sf::Event& event);
    bool Showing() const { return showing; }

private:
    void Begin();
    void End();
    void StartRound() const;
    // The settings as the demo found them, and the demo's own.
    void Lend();
    void GiveBack();

    LevelBuilder rebuild;
    float idle = 0.f;
    bool showing = false;
    // The level was built again for four players, and is built back at the end.
    bool rebuilt = false;
    bool swallowRelease = false;
    std::array<PlayerDevice, kMaxPlayers> lentDevices{};
    std::array<CpuSkill, kMaxPlayers> lentSkills{};
    unsigned int lentPlayers = 1;
};

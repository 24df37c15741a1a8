#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/Game.h"
#include "core/CpuSkill.h"
#include "input/KeyboardState.h"

// Plays rounds of the real game at full speed with no window: the level, the
// physics, the turrets and the pilots as the game runs them, one fixed frame
// after another. Each round starts from a level built afresh with the C
// library's numbers and the play's seeded, so a seed always plays the same round.
class StrengthTrial {
public:
    // Who steers: a CPU of a skill, or the random walker the skills are
    // measured against (pressing a new one of the nine headings' keys every
    // half second).
    struct Steering {
        std::optional<CpuSkill> skill;
        std::string Name() const;
    };

    // Starts the game's phases up to the level, reading the data and the
    // settings from `dataFolder` (with assets/ and config/ in it) and
    // writing the log into `logFolder`; false when a phase failed.
    bool Start(const std::string& dataFolder, const std::string& logFolder);
    // Builds the arena's level in place of the last; false when it cannot be built.
    bool UseArena(const std::string& mapFile);
    // How long a lone player steered so lasted, capped at `cap` seconds.
    float Survival(const Steering& steering, std::uint32_t seed, float cap);
    // A match of two to `roundsToWin`: the 0-based player who took it
    // (player 0 is `first`), or nothing when it ran past `cap` seconds.
    std::optional<int> Duel(CpuSkill first, CpuSkill second, unsigned int roundsToWin, std::uint32_t seed,
                            float cap);

private:
    // A fresh level of the arena with the numbers seeded, and the given number of players.
    bool FreshLevel(std::uint32_t seed, unsigned int players);
    // Play begins, its rounds drawn from `seed`.
    bool Play(std::uint32_t seed);
    void Frame();
    void WalkRandomly(std::uint32_t& state, int& framesLeft);

    Game game;
    std::string arena;
    // What the game reads as the keyboard: the walker's keys, or none.
    KeyboardState keyboard;
};

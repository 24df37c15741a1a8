/*
 * Works out the whole keyboard from the tick number alone, with no state kept between calls, so
 * ticks can be asked for in any order.
 */
#include "support/FourPlayerScript.h"

#include <SFML/Window/Keyboard.hpp>

namespace {

// Each player's keys, as the shipped settings bind them: up, left, down, right, deflect, dash.
const sf::Keyboard::Key kKeys[4][6] = {
    {sf::Keyboard::W, sf::Keyboard::A, sf::Keyboard::S, sf::Keyboard::D, sf::Keyboard::Q, sf::Keyboard::E},
    {sf::Keyboard::Up, sf::Keyboard::Left, sf::Keyboard::Down, sf::Keyboard::Right, sf::Keyboard::RControl,
     sf::Keyboard::RShift},
    {sf::Keyboard::I, sf::Keyboard::J, sf::Keyboard::K, sf::Keyboard::L, sf::Keyboard::U, sf::Keyboard::O},
    {sf::Keyboard::Numpad8, sf::Keyboard::Numpad4, sf::Keyboard::Numpad5, sf::Keyboard::Numpad6,
     sf::Keyboard::Numpad7, sf::Keyboard::Numpad9},
};

}  // namespace

KeyboardState FourPlayerScript::At(std::uint64_t tick, bool pauses) {
    KeyboardState keyboard;
    for (int player = 0; player < 4; ++player) {
        // Player 0 changes leg every 45 ticks, player 3 every 84. For player 1 at tick 100, 100 /
        // 58 + 1 gives leg 2: vertical, with along 1, so up is held.
        const std::uint64_t leg = tick / (45 + 13 * player) + player;
        const bool vertical = leg % 2 == 0;
        const int along = static_cast<int>(leg / 2 % 4);
        keyboard.SetDown(kKeys[player][vertical ? (along < 2 ? 0 : 2) : (along < 2 ? 1 : 3)], true);
        // Every third leg adds a sideways key, which makes a vertical leg diagonal.
        if (leg % 3 == 0) {
            keyboard.SetDown(kKeys[player][along % 2 == 0 ? 1 : 3], true);
        }
        // Held for three ticks at the start of each period, and the dash key below for two.
        keyboard.SetDown(kKeys[player][4], tick % (151 + 7 * player) < 3);
        keyboard.SetDown(kKeys[player][5], tick % (97 + 11 * player) < 2);
    }
    if (pauses) {
        // Two taps of two ticks each: 3000 and 3001, then 3300 and 3301.
        const bool tapped = (tick >= kPauseTick && tick < kPauseTick + 2) ||
                            (tick >= kPauseTick + kPauseTicks && tick < kPauseTick + kPauseTicks + 2);
        keyboard.SetDown(sf::Keyboard::P, tapped);
    }
    return keyboard;
}

#pragma once

#include <SFML/Window/Keyboard.hpp>
#include <optional>
#include <string>

// Changes one player's key for one action while the game runs. A cell is
// chosen first; the next key pressed becomes its binding unless another
// binding or one of the game's fixed keys already uses it. Escape cancels.
// A new binding is kept in the settings (saved as the options screen is
// left) and taken over at once by the player's controller if that player is
// in the level.
class KeyRebinder {
public:
    enum class Outcome { Bound, Taken, Reserved, Cancelled, NotWaiting };
    // What a key with no name in the settings (sf::Keyboard::Unknown among them) is told.
    static constexpr const char* kUnusableKey = "That key cannot be used";
    struct Result {
        Outcome outcome;
        // What the screen shows about it.
        std::string message;
    };

    // player from 0 to 3, action one of PlayerAction::kAll.
    void Select(int player, const std::string& action);
    bool Waiting() const;
    // Whether this cell is the one waiting for its key.
    bool IsSelected(int player, const std::string& action) const;
    Result Press(sf::Keyboard::Key key);
    void Cancel();

private:
    struct Cell {
        int player;
        std::string action;
    };
    // The fixed key `key` is, by its use; empty when it is free of them.
    static std::optional<std::string> ReservedUse(sf::Keyboard::Key key);
    // The binding other than `cell` that uses `key`, as "player 2's left".
    static std::optional<std::string> OtherBinding(const Cell& cell, sf::Keyboard::Key key);
    static void Apply(const Cell& cell, sf::Keyboard::Key key);

    std::optional<Cell> selected;
};

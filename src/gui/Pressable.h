#pragma once

#include <SFML/Graphics/Rect.hpp>

// A box a pad's focus can land on and press, as South does on a focused
// button. Whoever shows it owns it; the Gui only points at it while it is shown.
class Pressable {
public:
    virtual ~Pressable() = default;
    // Where it is, in the Gui's coordinates: focus moves to the nearest box
    // the way the stick points.
    virtual sf::FloatRect Area() const = 0;
    virtual void Press() = 0;
    // Drawn highlighted while focused.
    virtual void SetFocused(bool on) = 0;
};

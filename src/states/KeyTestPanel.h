#pragma once

#include <SFML/Graphics/Font.hpp>
#include <memory>

#include "gui/Widget.h"
#include "input/KeyboardState.h"

// The key test: every player's six keys as caps, each lit while it is held,
// how many keys are held now and the most held at once, and what to do when a
// key does not light. The keys come from the settings as they are now. The
// screen hands it the keyboard each frame. Shares the font; without one it
// draws no text.
class KeyTestPanel : public Widget {
public:
    explicit KeyTestPanel(std::shared_ptr<sf::Font> font);

    void Show(const KeyboardState& keyboard);
    // Whether the player's action (0 to 5, in the settings' order) is held, as drawn.
    bool Lit(int player, int action) const;
    // Keys down now, whoever they belong to; every key the game has no name for counts as one.
    int HeldCount() const { return held; }
    int MostHeld() const { return mostHeld; }

    void handleEvent(const sf::Event& event) override;
    void draw(sf::RenderTarget& target) const override;

    // What the screen says about keyboards that lose keys held together.
    static const char* const kAdvice;

private:
    void DrawPlayer(sf::RenderTarget& target, int player) const;

    std::shared_ptr<sf::Font> font;
    KeyboardState keyboard;
    int held = 0;
    int mostHeld = 0;
};

#pragma once

#include <SFML/Graphics/Font.hpp>
#include <memory>

#include "gui/Widget.h"

class PlayState;

// Dims the frozen picture while play is paused and names the keys that
// resume, go to the menu and quit. While a player waits for a pulled-out pad
// it says so, and Enter gives that player its keys. Draws nothing while play runs.
// The play state must outlive it; the font is shared.
class PauseOverlay : public Widget {
public:
    PauseOverlay(PlayState& play, std::shared_ptr<sf::Font> font);

    void handleEvent(const sf::Event& event) override;
    void draw(sf::RenderTarget& target) const override;

private:
    PlayState& play;
    std::shared_ptr<sf::Font> font;
};

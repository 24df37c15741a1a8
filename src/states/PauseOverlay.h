#pragma once

#include <SFML/Graphics/Font.hpp>
#include <memory>

#include "gui/Widget.h"

class PlayState;

// Dims the frozen picture while play is paused and names the keys that
// resume, go to the menu and quit. Draws nothing while play runs.
// The play state must outlive it; the font is shared.
class PauseOverlay : public Widget {
public:
    PauseOverlay(const PlayState& play, std::shared_ptr<sf::Font> font);

    void handleEvent(const sf::Event& event) override;
    void draw(sf::RenderTarget& target) const override;

private:
    const PlayState& play;
    std::shared_ptr<sf::Font> font;
};

#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/System/Clock.hpp>
#include <memory>
#include <string>

#include "gui/Widget.h"

// One line of news across the top of the screen ("Pad 2 is now Player 3's"),
// shown for a few seconds from when it is made. The font is shared.
class Notice : public Widget {
public:
    static constexpr float kShownSeconds = 4.f;

    Notice(std::string text, std::shared_ptr<sf::Font> font);

    void handleEvent(const sf::Event& event) override;
    void draw(sf::RenderTarget& target) const override;
    bool Shown() const;
    const std::string& Text() const { return text; }

private:
    std::string text;
    std::shared_ptr<sf::Font> font;
    // Wall time: a notice stays as long on a paused screen as in play.
    sf::Clock age;
};

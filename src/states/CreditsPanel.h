#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <memory>
#include <string>
#include <vector>

#include "gui/Widget.h"

// The credits text on a dark panel: the game's makers, the libraries it uses
// with their licences, and the tools it is made with. Shares the font.
class CreditsPanel : public Widget {
public:
    struct Line {
        std::string text;
        bool heading;
    };

    explicit CreditsPanel(std::shared_ptr<sf::Font> font);

    static const std::vector<Line>& Lines();
    // Where the panel lies on the 1920 x 1080 field; nothing behind it shows through.
    static sf::FloatRect Area();

    void handleEvent(const sf::Event& event) override;
    void draw(sf::RenderTarget& target) const override;

private:
    std::shared_ptr<sf::Font> font;
};

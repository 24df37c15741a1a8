#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <memory>
#include <string>
#include <vector>

#include "gui/Widget.h"

// The menu's controls panel: every player's keys as key caps, and the keys
// that work for player 1 everywhere (Space, Escape, the pause key), drawn from
// the settings as they are now, so a key changed on the options screen shows
// at once. It fills the dark box the menu picture paints in its bottom-left
// corner. Shares the font; without one it draws no text.
class ControlsPanel : public Widget {
public:
    struct Cap {
        std::string label;
        sf::FloatRect area;
    };

    explicit ControlsPanel(std::shared_ptr<sf::Font> font);

    // The box the menu picture paints, on the 1920 x 1080 field.
    static sf::FloatRect Area();
    // Every key cap with its label, player by player (up, left, down, right,
    // deflect, dash), then Space, Escape and the pause key.
    std::vector<Cap> Caps() const;

    void handleEvent(const sf::Event& event) override;
    void draw(sf::RenderTarget& target) const override;

private:
    float TextWidth(const std::string& text, unsigned int size) const;
    float CapWidth(const std::string& label) const;
    unsigned int CapTextSize(const Cap& cap) const;
    Cap CapAt(const std::string& label, float left, float top) const;
    void DrawCap(sf::RenderTarget& target, const Cap& cap) const;
    void DrawText(sf::RenderTarget& target, const std::string& text, unsigned int size, sf::Color colour,
                  float left, float top) const;

    std::shared_ptr<sf::Font> font;
};

#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Shape.hpp>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/Widget.h"
#include "rendering/TextDrawing.h"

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

    // Puts the glyphs of every line it shows now on the font's textures: one
    // added after a draw that used that texture makes the software renderer
    // finish everything drawn so far first, a wait on the first frame for
    // each new glyph.
    explicit ControlsPanel(std::shared_ptr<sf::Font> font);

    // The box the menu picture paints, on the 1920 x 1080 field.
    static sf::FloatRect Area();
    // Every key cap with its label, player by player (up, left, down, right,
    // deflect, dash), then Space, Escape and the pause key.
    std::vector<Cap> Caps() const;

    void handleEvent(const sf::Event& event) override;
    void draw(sf::RenderTarget& target) const override;

private:
    struct Line {
        std::string text;
        unsigned int size;
        sf::Color colour;
        sf::Vector2f position;
        TextAlign align;
    };
    using LineSink = std::function<void(const Line&)>;
    using ShapeSink = std::function<void(const sf::Shape&)>;

    // Everything the panel shows, in drawing order: each line of text to
    // `line`, each shape to `shape`.
    void Lay(const LineSink& line, const ShapeSink& shape) const;
    void LayCap(const Cap& cap, const LineSink& line, const ShapeSink& shape) const;
    float TextWidth(const std::string& text, unsigned int size) const;
    float CapWidth(const std::string& label) const;
    unsigned int CapTextSize(const Cap& cap) const;
    Cap CapAt(const std::string& label, float left, float top) const;

    std::shared_ptr<sf::Font> font;
};

#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <functional>
#include <memory>
#include <string>

#include "gui/Widget.h"

// A plate with a line of text, styled like the menu's painted buttons and
// pressed like them. Without a handler it is a plain label: the text alone,
// with no plate to look pressable.
// Texts in boxes of one height share one baseline. It shares the AssetManager's font, and shows
// no text when there is none.
class TextButton : public Widget, public Pressable {
public:
    // The plate's rim: as the menu's buttons have it, in hover, and waiting.
    static const sf::Color kRim;
    static const sf::Color kHoverRim;
    static const sf::Color kHighlight;

    TextButton(sf::Vector2f position, sf::Vector2f size, std::string text);

    void setText(std::string newText);
    const std::string& getText() const;
    // Shown with a rim in the highlight colour, e.g. a cell waiting for its key.
    void setHighlighted(bool on);
    // Smaller for a notice of several lines.
    void setTextSize(unsigned int pixels);
    // Called when the left mouse button is pressed and released over the box.
    void onPress(std::function<void()> handler);
    bool Contains(int x, int y) const;
    sf::FloatRect getBounds() const;

    void handleEvent(const sf::Event& event) override;
    void draw(sf::RenderTarget& target) const override;
    // Itself, when it has a handler.
    void AddPressables(std::vector<Pressable*>& pressables) override;
    sf::FloatRect Area() const override { return getBounds(); }
    void Press() override;
    void SetFocused(bool on) override { focused = on; }
    bool Focused() const { return focused; }

private:
    void DrawPlate(sf::RenderTarget& target) const;

    sf::Vector2f position;
    sf::Vector2f size;
    std::string text;
    std::shared_ptr<const sf::Font> font;
    std::function<void()> pressHandler;
    unsigned int textSize;
    bool highlighted = false;
    bool hovered = false;
    bool down = false;
    bool focused = false;
};

#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <functional>
#include <memory>

#include "gui/Widget.h"

// A button drawn as an image, with another image while the mouse is over it.
// It shares its textures with whoever loaded them.
class ImageButton : public Widget, public Pressable {
public:
    static std::shared_ptr<ImageButton> create();

    void setTexture(std::shared_ptr<sf::Texture> texture);
    void setTextureHover(std::shared_ptr<sf::Texture> texture);
    void setBorderColor(sf::Color color);
    void setBorderColorHover(sf::Color color);
    void setBorderColorDown(sf::Color color);
    void setPosition(float x, float y);
    void setSize(float width, float height);
    // Called when the left mouse button is pressed and released over the button.
    void onPress(std::function<void()> handler);

    sf::Vector2f getPosition() const;
    sf::Vector2f getSize() const;
    bool isHovered() const;
    bool isDown() const;

    void handleEvent(const sf::Event& event) override;
    void draw(sf::RenderTarget& target) const override;
    // A pad's focus shows it as the mouse over it does, framed in the focus colour.
    void AddPressables(std::vector<Pressable*>& pressables) override;
    sf::FloatRect Area() const override { return {position, size}; }
    void Press() override;
    void SetFocused(bool on) override { focused = on; }
    bool Focused() const { return focused; }

private:
    bool Contains(int x, int y) const;
    sf::Color CurrentBorderColor() const;

    std::shared_ptr<sf::Texture> texture;
    std::shared_ptr<sf::Texture> textureHover;
    sf::Color borderColor = sf::Color::Black;
    sf::Color borderColorHover = sf::Color::Black;
    sf::Color borderColorDown = sf::Color::Black;
    sf::Vector2f position;
    sf::Vector2f size{100.f, 40.f};
    std::function<void()> pressHandler;
    bool hovered = false;
    bool down = false;
    bool focused = false;
};

#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Transform.hpp>
#include <cstdint>
#include <vector>

#include "rendering/RenderComponent.h"

// The still components a frame starts with (the floor under everything that
// moves), kept as one picture of the whole target, so that a frame copies
// their thousands of tiles in one quad instead of sending them again. The
// picture is the one drawing them gives: they are drawn the same way over the
// same black, at the target's size and through its view, and copied pixel for
// pixel with blending off. It is drawn again whenever the components, the
// target's size or its view change. It refers to the components only while
// drawing them.
class StillPicture {
public:
    // The frame's black, under everything.
    static const sf::Color kClearColour;

    // Covers the whole of `target`: black, with `still` (still components, in
    // draw order) drawn over it.
    void Draw(const std::vector<RenderComponent*>& still, sf::RenderTarget& target);

private:
    // What the picture shows: the components' still marks, the target's size and its view.
    struct Key {
        std::vector<std::uint64_t> marks;
        sf::Vector2u size;
        sf::Transform view;
        sf::FloatRect viewport;

        bool operator==(const Key& other) const;
    };

    static Key KeyFor(const std::vector<RenderComponent*>& still, const sf::RenderTarget& target);
    static void DrawDirectly(const std::vector<RenderComponent*>& still, sf::RenderTarget& target);
    // False when the card can give no picture of this size.
    bool Redraw(const std::vector<RenderComponent*>& still, const sf::RenderTarget& target, const Key& key);
    void Copy(sf::RenderTarget& target) const;

    sf::RenderTexture picture;
    Key shown;
    bool valid = false;
    // A size the card refused, not asked for again every frame.
    sf::Vector2u refusedSize;
};

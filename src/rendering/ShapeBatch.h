#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Shape.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <array>
#include <vector>

// Gathers untextured shapes' fills and outlines and sends them as one draw for
// all the fills and one for all the outlines, showing each shape exactly as
// drawing it on its own does (so shapes whose parts overlap other shapes'
// must not share a batch, unless their outlines go in turn). It keeps no
// reference to the shapes.
class ShapeBatch {
public:
    // A shape's outline strip in its own coordinates.
    using Outline = std::vector<sf::Vector2f>;
    static Outline OutlineOf(const sf::Shape& shape);

    // Starts a batch for the target's current view.
    void Begin(const sf::RenderTarget& target);
    void AddFill(const sf::Shape& shape);
    // The shape's outline, worked out beforehand by OutlineOf.
    void AddOutline(const sf::Shape& shape, const Outline& outline);
    // The same outline drawn among the fills, in the order added, for shapes
    // that overlap the ones after them.
    void AddOutlineInTurn(const sf::Shape& shape, const Outline& outline);
    // Draws the fills, then the outlines, and leaves the target's view as it was.
    void Draw(sf::RenderTarget& target);

private:
    using Matrix = std::array<float, 16>;

    std::vector<sf::Vertex> fills;
    std::vector<sf::Vertex> outlines;
    // The target's view, as the graphics card gets it.
    Matrix projection{};
};

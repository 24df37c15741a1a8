/*
 * Fits a fixed world area into a window by setting only the view's viewport, as fractions of the
 * window.
 */
#include "rendering/Letterbox.h"

#include <algorithm>

sf::View LetterboxView(sf::Vector2u windowSize, sf::Vector2f area) {
    sf::View view(sf::FloatRect(0.f, 0.f, area.x, area.y));
    if (windowSize.x == 0 || windowSize.y == 0) {
        return view;
    }
    const sf::Vector2f window(static_cast<float>(windowSize.x), static_cast<float>(windowSize.y));
    const float scale = std::min(window.x / area.x, window.y / area.y);
    const sf::Vector2f shown(area.x * scale / window.x, area.y * scale / window.y);
    // A 200 by 100 area in a 400 by 400 window gives scale 2, shown (1, 0.5) and a top at 0.25.
    view.setViewport(sf::FloatRect((1.f - shown.x) / 2.f, (1.f - shown.y) / 2.f, shown.x, shown.y));
    return view;
}

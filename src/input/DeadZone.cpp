/*
 * Rescales a stick reading; the early return also keeps the later division by the length away from
 * zero.
 */
#include "input/DeadZone.h"

#include <algorithm>
#include <cmath>

sf::Vector2f OutsideDeadZone(sf::Vector2f stick) {
    const float length = std::hypot(stick.x, stick.y);
    if (length <= kStickDeadZone) {
        return {0.f, 0.f};
    }
    // A push of 0.625 becomes (0.625 - 0.25) / 0.75 = 0.5.
    const float pushed = (std::min(length, 1.f) - kStickDeadZone) / (1.f - kStickDeadZone);
    return stick * (pushed / length);
}

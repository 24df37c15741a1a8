/*
 * Stores a stick's push as two whole numbers and reads them back as a push to steer by.
 */
#include "input/PlayerInput.h"

#include <algorithm>
#include <cmath>

namespace {

std::int8_t Quantised(float axis) {
    const float rim = static_cast<float>(PlayerInput::kStickRim);
    // Clamped before the cast: 1.5 gives 127, where 191 would not fit.
    return static_cast<std::int8_t>(std::lround(std::clamp(axis, -1.f, 1.f) * rim));
}

std::int8_t OneStepToward(float axis) {
    return static_cast<std::int8_t>(axis < 0.f ? -1 : 1);
}

}  // namespace

void PlayerInput::SetStick(sf::Vector2f push) {
    stickX = Quantised(push.x);
    stickY = Quantised(push.y);
    // A push of (0.003, 0.002) rounds to 0, 0; the longer axis makes it 1, 0.
    if (stickX == 0 && stickY == 0 && (push.x != 0.f || push.y != 0.f)) {
        if (std::abs(push.x) >= std::abs(push.y)) {
            stickX = OneStepToward(push.x);
        } else {
            stickY = OneStepToward(push.y);
        }
    }
}

sf::Vector2f PlayerInput::Stick() const {
    const float rim = static_cast<float>(kStickRim);
    const sf::Vector2f push(static_cast<float>(stickX) / rim, static_cast<float>(stickY) / rim);
    // Rounding can leave a full diagonal push a hair past the rim.
    const float length = std::hypot(push.x, push.y);
    // 0.7071 each way is stored as 90, 90, about 1.002 long.
    return length > 1.f ? push / length : push;
}

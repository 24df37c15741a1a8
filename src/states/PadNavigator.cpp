/*
 * Turns pad input into focus moves and presses in the GUI. Each connected pad is read in turn,
 * d-pad first, then stick, then South, and they share the one focus of the Gui passed in. Only the
 * stick needs memory between frames: a flag for each pad that its last push is not over yet.
 */
#include "states/PadNavigator.h"

#include <cmath>

#include "gui/Gui.h"
#include "input/DeadZone.h"

namespace {

// A push counts past half-way, and is over once the stick is back inside a quarter.
const float kPushed = 0.5f;
const float kBack = 0.25f;

struct Step {
    PadButton button;
    sf::Vector2f direction;
};
const Step kDpadSteps[] = {{PadButton::Up, {0.f, -1.f}},
                           {PadButton::Down, {0.f, 1.f}},
                           {PadButton::Left, {-1.f, 0.f}},
                           {PadButton::Right, {1.f, 0.f}}};

}  // namespace

void PadNavigator::Update(Gui& gui) {
    GamePads* pads = GamePads::Instance();
    for (int pad = 0; pad < GamePads::kMaxPads; ++pad) {
        if (!pads->Connected(pad)) {
            // A pad pulled out during a push starts afresh when it returns.
            stickPushed[static_cast<std::size_t>(pad)] = false;
            continue;
        }
        for (const Step& step : kDpadSteps) {
            if (pads->Pressed(pad, step.button)) {
                gui.MoveFocus(step.direction);
            }
        }
        const sf::Vector2f stick = StickStep(pad);
        if (stick != sf::Vector2f(0.f, 0.f)) {
            gui.MoveFocus(stick);
        }
        if (pads->Pressed(pad, PadButton::South)) {
            gui.PressFocused();
        }
    }
}

sf::Vector2f PadNavigator::StickStep(int pad) {
    const sf::Vector2f stick = OutsideDeadZone(GamePads::Instance()->State(pad).stick);
    const float length = std::hypot(stick.x, stick.y);
    bool& pushed = stickPushed[static_cast<std::size_t>(pad)];
    if (pushed) {
        // A stick wavering between 0.55 and 0.45 stays one push; falling to 0.2 ends it, and the
        // next frame can start another.
        pushed = length >= kBack;
        return {0.f, 0.f};
    }
    if (length < kPushed) {
        return {0.f, 0.f};
    }
    pushed = true;
    // Along the axis it leans to most, as boxes stand in rows and columns.
    if (std::abs(stick.x) >= std::abs(stick.y)) {
        // A tie goes sideways: (0.6, 0.6) gives (1, 0).
        return {stick.x > 0.f ? 1.f : -1.f, 0.f};
    }
    return {0.f, stick.y > 0.f ? 1.f : -1.f};
}

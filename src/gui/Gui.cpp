/*
 * Passes window events and drawing on to a list of widgets, converting between window pixels and
 * the widgets' coordinates, and moves a pad's focus among the boxes those widgets offer. A handler
 * may change the list while an event is being handed out, so events and presses hold a copy of it,
 * and a count of removals tells the event loop to stop. The focused box is a bare pointer, so it
 * is looked up among the shown boxes before it is used.
 */
#include "gui/Gui.h"

#include <algorithm>
#include <cmath>
#include <limits>

void Gui::setTarget(sf::RenderWindow& window) {
    target = &window;
}

void Gui::setView(const sf::View& widgetView) {
    view = widgetView;
}

void Gui::useWindowPixels() {
    view.reset();
}

sf::View Gui::CurrentView() const {
    if (view) {
        return *view;
    }
    // The callers check for a target first, so there is one here. Taking the size afresh keeps one
    // unit equal to one pixel after a resize.
    const sf::Vector2f windowSize(target->getSize());
    return sf::View(sf::FloatRect(0.f, 0.f, windowSize.x, windowSize.y));
}

sf::Event Gui::InView(sf::Event event) const {
    if (!view || !target) {
        return event;
    }
    const auto map = [&](int& x, int& y) {
        const sf::Vector2f point = target->mapPixelToCoords({x, y}, *view);
        // Rounds down because a plain cast goes towards zero: -0.5 would become 0 and land inside
        // a widget starting at the edge.
        x = static_cast<int>(std::floor(point.x));
        y = static_cast<int>(std::floor(point.y));
    };
    if (event.type == sf::Event::MouseMoved) {
        map(event.mouseMove.x, event.mouseMove.y);
    } else if (event.type == sf::Event::MouseButtonPressed || event.type == sf::Event::MouseButtonReleased) {
        map(event.mouseButton.x, event.mouseButton.y);
    }
    return event;
}

bool Gui::handleEvent(sf::Event event) {
    event = InView(event);
    // A handler may remove every widget; the copy keeps them alive meanwhile.
    const auto receivers = widgets;
    const unsigned int removalsBefore = removals;
    for (const auto& entry : receivers) {
        // The copy still holds widgets that a handler has just removed, and they must not see the
        // event. The count shows a removal even when the handler added as many widgets as it took
        // away; those added wait for the next event.
        if (removals != removalsBefore) {
            break;
        }
        entry.second->handleEvent(event);
    }
    // Judged by the copy, so an event that closed the last widget still counts as taken.
    return !receivers.empty();
}

void Gui::draw() {
    if (!target) {
        return;
    }
    // Widgets sit in their own view whatever view the game uses.
    const sf::View gameView = target->getView();
    target->setView(CurrentView());
    for (const auto& entry : widgets) {
        entry.second->draw(*target);
    }
    // Drawn last to lie on top. As it is not in the list, it receives no events and offers no
    // boxes to the focus.
    if (notice) {
        notice->draw(*target);
    }
    target->setView(gameView);
}

void Gui::add(std::shared_ptr<Widget> widget, const std::string& name) {
    widgets.emplace_back(name, std::move(widget));
}

void Gui::setNotice(std::shared_ptr<Widget> widget) {
    notice = std::move(widget);
}

void Gui::removeAllWidgets() {
    widgets.clear();
    // A widget made later may sit where a removed one was.
    focused = nullptr;
    ++removals;
}

void Gui::remove(const std::shared_ptr<Widget>& widget) {
    const auto found = std::find_if(widgets.begin(), widgets.end(),
                                    [&](const auto& entry) { return entry.second == widget; });
    if (found != widgets.end()) {
        widgets.erase(found);
        ++removals;
    }
}

const std::vector<std::pair<std::string, std::shared_ptr<Widget>>>& Gui::getWidgets() const {
    return widgets;
}

sf::Vector2i Gui::mapCoordsToPixel(sf::Vector2f point) const {
    return target ? target->mapCoordsToPixel(point, CurrentView()) : sf::Vector2i(point);
}

namespace {

sf::Vector2f Centre(const sf::FloatRect& area) {
    return {area.left + area.width / 2.f, area.top + area.height / 2.f};
}

// How far along the way the box is, and how far off to the side: going
// right, a box straight right beats one nearer but a row down.
float FocusDistance(sf::Vector2f from, sf::Vector2f to, sf::Vector2f direction) {
    const sf::Vector2f offset = to - from;
    const float along = offset.x * direction.x + offset.y * direction.y;
    // The size of the cross product, which is the sideways distance when the direction has length
    // 1. A longer direction scales both parts alike and leaves the order of the boxes unchanged.
    const float across = std::abs(offset.x * direction.y - offset.y * direction.x);
    if (along <= 0.f) {
        // Never less than the best so far, so MoveFocus passes over boxes behind or level with the
        // start.
        return std::numeric_limits<float>::infinity();
    }
    const float kSidePenalty = 3.f;
    // Going right from (0, 0), a box at (100, 0) scores 100, while one at (50, 40) scores 50 + 3 *
    // 40 = 170 and loses.
    return along + kSidePenalty * across;
}

}  // namespace

std::vector<Pressable*> Gui::Pressables() const {
    std::vector<Pressable*> pressables;
    for (const auto& entry : widgets) {
        entry.second->AddPressables(pressables);
    }
    return pressables;
}

Pressable* Gui::Focused() const {
    const auto shown = Pressables();
    return std::find(shown.begin(), shown.end(), focused) != shown.end() ? focused : nullptr;
}

void Gui::Focus(Pressable* pressable) {
    // Asks Focused rather than reading the pointer, since the old box may have gone with its
    // widget.
    if (Pressable* before = Focused()) {
        before->SetFocused(false);
    }
    focused = pressable;
    if (focused) {
        focused->SetFocused(true);
    }
}

void Gui::MoveFocus(sf::Vector2f direction) {
    const auto shown = Pressables();
    if (shown.empty()) {
        return;
    }
    Pressable* current = Focused();
    if (!current) {
        Focus(shown.front());
        return;
    }
    const sf::Vector2f from = Centre(current->Area());
    Pressable* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (Pressable* candidate : shown) {
        const float distance = FocusDistance(from, Centre(candidate->Area()), direction);
        // The strict comparison gives a tie to the box listed first.
        if (candidate != current && distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    if (best) {
        Focus(best);
    }
}

void Gui::PressFocused() {
    // The press may take every widget down; the copy keeps them alive meanwhile.
    const auto shownWidgets = widgets;
    if (Pressable* current = Focused()) {
        current->Press();
    }
}

#include "gui/Gui.h"

#include <cmath>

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
    const sf::Vector2f windowSize(target->getSize());
    return sf::View(sf::FloatRect(0.f, 0.f, windowSize.x, windowSize.y));
}

sf::Event Gui::InView(sf::Event event) const {
    if (!view || !target) {
        return event;
    }
    const auto map = [&](int& x, int& y) {
        const sf::Vector2f point = target->mapPixelToCoords({x, y}, *view);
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
        if (removals != removalsBefore) {
            break;
        }
        entry.second->handleEvent(event);
    }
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
    ++removals;
}

const std::vector<std::pair<std::string, std::shared_ptr<Widget>>>& Gui::getWidgets() const {
    return widgets;
}

#include "gui/Gui.h"

void Gui::setTarget(sf::RenderWindow& window) {
    target = &window;
}

bool Gui::handleEvent(sf::Event event) {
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
    // Widgets sit at window pixels whatever view the game uses.
    const sf::View gameView = target->getView();
    const sf::Vector2f windowSize(target->getSize());
    target->setView(sf::View(sf::FloatRect(0.f, 0.f, windowSize.x, windowSize.y)));
    for (const auto& entry : widgets) {
        entry.second->draw(*target);
    }
    target->setView(gameView);
}

void Gui::add(std::shared_ptr<Widget> widget, const std::string& name) {
    widgets.emplace_back(name, std::move(widget));
}

void Gui::removeAllWidgets() {
    widgets.clear();
    ++removals;
}

const std::vector<std::pair<std::string, std::shared_ptr<Widget>>>& Gui::getWidgets() const {
    return widgets;
}

/*
 * Shows one entry of the ArenaList in a panel on the menu and lets the player step through the
 * list. The Left and Right keys and the two buttons all end in ArenaList::Step, and drawing asks
 * the list for its shown entry each time, so the chooser keeps no position of its own. With an
 * empty list it draws nothing, handles no events and offers no buttons, and so does not ask for a
 * shown entry when there is none.
 */
#include "states/ArenaChooser.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <sstream>

#include "core/SettingsManager.h"
#include "gui/TextWrap.h"
#include "rendering/TextDrawing.h"
#include "world/ArenaList.h"

namespace {

// Each top is worked out from the one above it, so they must stay in this order: 196 + 12 puts the
// title at 208, the name at 244 and the picture at 288. The buttons and the status move down with
// a taller thumbnail.
const sf::FloatRect kBox(36.f, 196.f, 420.f, 448.f);
const float kPadding = 18.f;
const float kTitleTop = kBox.top + 12.f;
const float kNameTop = kTitleTop + 36.f;
const float kPictureTop = kNameTop + 44.f;
const float kButtonsTop = kPictureTop + ArenaList::kThumbnailHeight + 12.f;
const float kStatusTop = kButtonsTop + 62.f;
const sf::Vector2f kButtonSize(84.f, 52.f);
const unsigned int kTitleSize = 22;
const unsigned int kNameSize = 30;
const unsigned int kStatusSize = 17;
const std::size_t kStatusLineLength = 44;
const float kStatusLineHeight = 21.f;
const int kStatusLines = 3;

const sf::Color kPanelFill(16, 20, 28, 220);
const sf::Color kPanelEdge(92, 206, 214, 150);
const sf::Color kTitleColour(92, 206, 214);
const sf::Color kNameColour(235, 238, 244);
const sf::Color kGreyed(120, 124, 132);
const sf::Color kStatusColour(190, 196, 208);
const sf::Color kErrorColour(236, 120, 110);
const sf::Color kPictureEdge(70, 78, 94);

// One start for 4 players reads "1 player start for 4 players: 1 play".
std::string StartsWarning(const ArenaList::Entry& entry) {
    return std::to_string(entry.starts) + (entry.starts == 1 ? " player start" : " player starts") + " for " +
           std::to_string(SettingsManager::Instance()->players) + " players: " + std::to_string(entry.starts) +
           " play";
}

}  // namespace

ArenaChooser::ArenaChooser(ArenaList& arenas, std::shared_ptr<sf::Font> font)
    : arenas(arenas),
      font(std::move(font)),
      previous(std::make_shared<TextButton>(sf::Vector2f(kBox.left + kPadding, kButtonsTop), kButtonSize, "<")),
      next(std::make_shared<TextButton>(
          sf::Vector2f(kBox.left + kBox.width - kPadding - kButtonSize.x, kButtonsTop), kButtonSize, ">")) {
    // `this->` is needed, as plain `arenas` would name the constructor's parameter. The buttons'
    // presses hold this chooser's address, so it must stay where it was built.
    previous->onPress([this] { this->arenas.Step(-1); });
    next->onPress([this] { this->arenas.Step(1); });
}

sf::FloatRect ArenaChooser::Area() {
    return kBox;
}

std::string ArenaChooser::StatusText() const {
    // The list must have an entry, which draw checks before it asks for this text. An error
    // outranks the warning, and the warning outranks the plain place in the list.
    const ArenaList::Entry& shown = arenas.Shown();
    if (!shown.error.empty()) {
        const ArenaList::Entry* chosen = arenas.Chosen();
        return "Can't be played: " + shown.error + (chosen ? " (" + chosen->name + " is played)" : "");
    }
    // A map not yet tried gets no warning, whatever its count of starts.
    if (shown.tried && shown.starts < static_cast<int>(SettingsManager::Instance()->players)) {
        return StartsWarning(shown);
    }
    return std::to_string(arenas.shown + 1) + " of " + std::to_string(arenas.entries.size());
}

void ArenaChooser::handleEvent(const sf::Event& event) {
    if (arenas.entries.empty()) {
        return;
    }
    if (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::Left) {
        arenas.Step(-1);
    } else if (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::Right) {
        arenas.Step(1);
    }
    previous->handleEvent(event);
    next->handleEvent(event);
}

void ArenaChooser::AddPressables(std::vector<Pressable*>& pressables) {
    if (!arenas.entries.empty()) {
        previous->AddPressables(pressables);
        next->AddPressables(pressables);
    }
}

void ArenaChooser::DrawThumbnail(sf::RenderTarget& target, bool playable) const {
    const sf::Vector2f size(ArenaList::kThumbnailWidth, ArenaList::kThumbnailHeight);
    const sf::Vector2f at(kBox.left + (kBox.width - size.x) * 0.5f, kPictureTop);
    sf::RectangleShape frame(size);
    frame.setPosition(at);
    frame.setFillColor(sf::Color::Black);
    frame.setOutlineColor(kPictureEdge);
    frame.setOutlineThickness(2.f);
    target.draw(frame);
    // The black frame is already drawn and stays as the picture for a map that has no thumbnail or
    // cannot be played.
    const auto& thumbnail = arenas.Shown().thumbnail;
    if (!thumbnail || !playable) {
        return;
    }
    sf::Sprite picture(*thumbnail);
    picture.setPosition(at);
    picture.setScale(size.x / static_cast<float>(thumbnail->getSize().x),
                     size.y / static_cast<float>(thumbnail->getSize().y));
    target.draw(picture);
}

void ArenaChooser::draw(sf::RenderTarget& target) const {
    if (arenas.entries.empty()) {
        return;
    }
    sf::RectangleShape panel({kBox.width, kBox.height});
    panel.setPosition(kBox.left, kBox.top);
    panel.setFillColor(kPanelFill);
    panel.setOutlineColor(kPanelEdge);
    panel.setOutlineThickness(2.f);
    target.draw(panel);
    const float centre = kBox.left + kBox.width * 0.5f;
    DrawTextLine(target, font.get(), "ARENA", kTitleSize, kTitleColour, {kBox.left + kPadding, kTitleTop});
    const ArenaList::Entry& shown = arenas.Shown();
    const bool playable = shown.error.empty();
    const float nameWidth = kBox.width - 2.f * kPadding;
    DrawTextLine(target, font.get(), shown.name, FittingSize(font.get(), shown.name, kNameSize, nameWidth),
                 playable ? kNameColour : kGreyed, {centre, kNameTop}, TextAlign::Centre);
    DrawThumbnail(target, playable);
    previous->draw(target);
    next->draw(target);
    // The wrapped text is read back line by line. At most three lines are drawn, 21 apart, and
    // further ones are dropped.
    std::istringstream lines(WrapText(StatusText(), kStatusLineLength));
    float top = kStatusTop;
    int count = 0;
    for (std::string line; std::getline(lines, line) && count < kStatusLines; ++count) {
        // A map with too few starts keeps the plain colour, as only an error makes it unplayable.
        DrawTextLine(target, font.get(), line, kStatusSize, playable ? kStatusColour : kErrorColour, {centre, top},
                     TextAlign::Centre);
        top += kStatusLineHeight;
    }
}

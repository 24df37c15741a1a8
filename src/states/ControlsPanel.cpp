/*
 * Lays out the controls box from the current settings and draws it. Lay goes through the whole
 * panel once and hands text and shapes to two callbacks: the constructor passes ones that just
 * measure, draw passes ones that paint, so both see the same lines at the same sizes. Caps works
 * out the key caps afresh on each call, and Lay places the footer captions by the caps' positions.
 * The widths come from the font, so a change of font moves the caps.
 */
#include "states/ControlsPanel.h"

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>
#include <algorithm>

#include "core/FixedKeys.h"
#include "core/KeyLabels.h"
#include "core/PlayerNames.h"
#include "core/SettingsManager.h"
#include "rendering/PlayerColours.h"

namespace {

// The direction actions lead the list of actions.
const int kMoveActions = 4;

// The box tools/generate_screens paints: left 36, bottom 1044, 760 wide.
const sf::FloatRect kBox(36.f, 658.f, 760.f, 386.f);
// Columns count from the box's left edge and tops from its top edge, not from the field's corner.
const float kPadding = 24.f;
const float kNameColumn = 26.f;
const float kMoveColumn = 210.f;
const float kDeflectColumn = 450.f;
const float kDashColumn = 590.f;
const float kTitleTop = kPadding - 6.f;
const float kHeadingTop = kTitleTop + 46.f;
const float kFirstRowTop = kHeadingTop + 28.f;
const float kRowHeight = 56.f;
// With four players: 18 for the title, 64 for the headings, 92 for the first row, and 92 + 4 * 56
// + 6 = 322 here. The footer caps end at 362, inside the box's 386.
const float kFooterTop = kFirstRowTop + kMaxPlayers * kRowHeight + 6.f;

const float kCapHeight = 40.f;
const float kCapPadding = 22.f;
// Wide enough for "R Shift"; a longer label ("Page Down") is drawn smaller to fit.
const float kMaxCapWidth = 84.f;
const float kColumnGap = 12.f;
const float kCapGap = 6.f;
const float kCaptionGap = 12.f;
const float kFooterGap = 36.f;
const float kIconRadius = 14.f;
const unsigned int kCapTextSize = 20;
const unsigned int kSmallestCapTextSize = 10;
const unsigned int kTitleSize = 26;
const unsigned int kHeadingSize = 18;
const unsigned int kNameSize = 22;
const unsigned int kCaptionSize = 20;

const sf::Color kTitleColour(92, 206, 214);
const sf::Color kMuted(150, 160, 176);
const sf::Color kCaption(210, 216, 226);
const sf::Color kCapFace(58, 65, 79);
const sf::Color kCapEdge(96, 106, 124);
const sf::Color kCapText(230, 235, 244);

sf::Color Lighter(sf::Color colour) {
    const auto towardsWhite = [](sf::Uint8 channel) {
        // Goes 35 percent of the way to white: 92 becomes 92 + 163 * 35 / 100 = 149, and 255 stays
        // 255. The sum is done in int, so it cannot overflow the channel.
        return static_cast<sf::Uint8>(channel + (255 - channel) * 35 / 100);
    };
    return {towardsWhite(colour.r), towardsWhite(colour.g), towardsWhite(colour.b)};
}

// A player without a section and an action without a key both show "-", so a cap is laid out
// either way and the count of caps stays fixed.
std::string BoundLabel(int player, const char* action) {
    const auto& keybinds = SettingsManager::Instance()->keybinds;
    const auto bindings = keybinds.find(PlayerSection(player));
    if (bindings == keybinds.end()) {
        return "-";
    }
    const auto key = bindings->second.find(action);
    return key != bindings->second.end() ? KeyLabel(key->second) : "-";
}

float RowTop(int player) {
    return kBox.top + kFirstRowTop + static_cast<float>(player) * kRowHeight;
}

}  // namespace

ControlsPanel::ControlsPanel(std::shared_ptr<sf::Font> font) : font(std::move(font)) {
    // The widths are thrown away: measuring a text is what makes SFML load its glyphs, and it
    // keeps them per character size, so this has to use the sizes draw uses.
    Lay([this](const Line& line) { TextWidth(line.text, line.size); }, [](const sf::Shape&) {});
}

sf::FloatRect ControlsPanel::Area() {
    return kBox;
}

float ControlsPanel::TextWidth(const std::string& text, unsigned int size) const {
    if (!font) {
        // Without a font each cap falls back to its least width, and the layout still works.
        return 0.f;
    }
    // Labels are UTF-8; built straight from a std::string, sf::String would read them in the
    // locale's encoding.
    return sf::Text(sf::String::fromUtf8(text.begin(), text.end()), *font, size).getLocalBounds().width;
}

float ControlsPanel::CapWidth(const std::string& label) const {
    // Between 44 and 84 wide: a text of 10 gives 32, raised to 44; one of 30 gives 52; one of 90
    // gives 112, cut to 84.
    return std::clamp(TextWidth(label, kCapTextSize) + kCapPadding, kCapHeight + 4.f, kMaxCapWidth);
}

unsigned int ControlsPanel::CapTextSize(const Cap& cap) const {
    unsigned int size = kCapTextSize;
    // Asks for half the usual padding, so on a cap of 84 a text of up to 73 keeps the full size.
    // The loop stops at the smallest size even if the label is still too wide.
    while (size > kSmallestCapTextSize && TextWidth(cap.label, size) + kCapPadding / 2.f > cap.area.width) {
        --size;
    }
    return size;
}

ControlsPanel::Cap ControlsPanel::CapAt(const std::string& label, float left, float top) const {
    return {label, {left, top, CapWidth(label), kCapHeight}};
}

// The order is a rule that Lay relies on: six caps for each player, then the three fixed keys
// last.
std::vector<ControlsPanel::Cap> ControlsPanel::Caps() const {
    std::vector<Cap> caps;
    for (int player = 0; player < kMaxPlayers; ++player) {
        const float top = RowTop(player);
        float x = kBox.left + kMoveColumn;
        for (int action = 0; action < kMoveActions; ++action) {
            caps.push_back(CapAt(BoundLabel(player, PlayerAction::kAll[action]), x, top));
            x += caps.back().area.width + kCapGap;
        }
        // The columns give way to wide move keys rather than overlap them.
        x = std::max(kBox.left + kDeflectColumn, x - kCapGap + kColumnGap);
        caps.push_back(CapAt(BoundLabel(player, PlayerAction::kDeflect), x, top));
        // Dash gives way in the same manner. With six caps of 84, deflect moves from 450 to 210 +
        // 4 * 90 - 6 + 12 = 576 and dash from 590 to 672, ending at 756, still within the 760.
        x = std::max(kBox.left + kDashColumn, x + caps.back().area.width + kColumnGap);
        caps.push_back(CapAt(BoundLabel(player, PlayerAction::kDash), x, top));
    }
    float x = kBox.left + kNameColumn;
    const float top = kBox.top + kFooterTop;
    // The captions serve here just to measure the space to the next cap. Lay draws them from its
    // own list, so words and order must be changed in both places.
    for (const auto& [key, caption] : {std::pair<sf::Keyboard::Key, const char*>{kSwitchStateKey.key, "menu / play"},
                                       {kCloseGameKey.key, "quit"},
                                       {SettingsManager::Instance()->pauseKey, "pause"}}) {
        caps.push_back(CapAt(KeyLabel(key), x, top));
        x += caps.back().area.width + kCaptionGap;
        x += TextWidth(caption, kCaptionSize) + kFooterGap;
    }
    return caps;
}

void ControlsPanel::handleEvent(const sf::Event&) {}

void ControlsPanel::LayCap(const Cap& cap, const LineSink& line, const ShapeSink& shape) const {
    // SFML draws a positive outline outside the shape, so the key is a pixel smaller on each side
    // and its edge ends on the cap's area.
    sf::RectangleShape key({cap.area.width - 2.f, cap.area.height - 2.f});
    key.setPosition(cap.area.left + 1.f, cap.area.top + 1.f);
    key.setFillColor(kCapFace);
    key.setOutlineThickness(1.f);
    key.setOutlineColor(kCapEdge);
    shape(key);
    const unsigned int size = CapTextSize(cap);
    line({cap.label, size, kCapText,
          {cap.area.left + cap.area.width * 0.5f, cap.area.top + (kCapHeight - static_cast<float>(size)) * 0.5f - 3.f},
          TextAlign::Centre});
}

void ControlsPanel::Lay(const LineSink& line, const ShapeSink& shape) const {
    const auto text = [&](const std::string& words, unsigned int size, sf::Color colour, float left, float top) {
        line({words, size, colour, {left, top}, TextAlign::Left});
    };
    text("CONTROLS", kTitleSize, kTitleColour, kBox.left + kNameColumn, kBox.top + kTitleTop);
    const float headingTop = kBox.top + kHeadingTop;
    text("move", kHeadingSize, kMuted, kBox.left + kMoveColumn, headingTop);
    text(PlayerAction::kDeflect, kHeadingSize, kMuted, kBox.left + kDeflectColumn, headingTop);
    text(PlayerAction::kDash, kHeadingSize, kMuted, kBox.left + kDashColumn, headingTop);
    for (int player = 0; player < kMaxPlayers; ++player) {
        const float top = RowTop(player);
        sf::CircleShape icon(kIconRadius);
        // A circle is placed by its top-left corner; taking off the radius centres it on the caps,
        // 20 - 14 = 6 below the row's top.
        icon.setPosition(kBox.left + kNameColumn, top + kCapHeight * 0.5f - kIconRadius);
        icon.setFillColor(PlayerColour(player));
        shape(icon);
        text("Player " + PlayerNumber(player), kNameSize, Lighter(PlayerColour(player)),
             kBox.left + kNameColumn + 2.f * kIconRadius + 12.f, top + 6.f);
    }
    const std::vector<Cap> caps = Caps();
    for (const Cap& cap : caps) {
        LayCap(cap, line, shape);
    }
    const char* const captions[] = {"menu / play", "quit", "pause"};
    // Counts back from the end: with four players there are 4 * 6 + 3 = 27 caps, and the fixed
    // keys start at 24.
    const std::size_t firstFixed = caps.size() - 3;
    for (std::size_t i = 0; i < 3; ++i) {
        const sf::FloatRect& area = caps[firstFixed + i].area;
        text(captions[i], kCaptionSize, kCaption, area.left + area.width + kCaptionGap, area.top + 8.f);
    }
}

void ControlsPanel::draw(sf::RenderTarget& target) const {
    Lay([&](const Line& line) {
            DrawTextLine(target, font.get(), line.text, line.size, line.colour, line.position, line.align);
        },
        [&](const sf::Shape& shape) { target.draw(shape); });
}

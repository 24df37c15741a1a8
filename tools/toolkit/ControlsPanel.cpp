#include "ControlsPanel.h"

#include "ArenaLayout.h"
#include "ArenaTiles.h"
#include "Mask.h"
#include "Paint.h"
#include "Sprites.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

const Rgb kPanel = {14, 17, 23};
const Rgb kMuted = {150, 160, 176};
const Rgb kKeyText = {230, 235, 244};
const Rgb kCaption = {210, 216, 226};

void PaintText(sf::Image& picture, const TextPainter& font, const std::string& text, unsigned size, int left,
               int top, Rgb colour) {
    Stamp(picture, font.Render(text, size), left, top, colour);
}

struct ControlsRow {
    const PlayerLook* player;
    std::array<const char*, 4> move;  // up, left, down, right
    const char* deflect;
    const char* dash;
};

// As the shipped settings bind them.
const std::array<ControlsRow, 4> kControls = {{
    {&kPlayers[0], {"W", "A", "S", "D"}, "Q", "E"},
    {&kPlayers[1], {"\u2191", "\u2190", "\u2193", "\u2192"}, "R Ctrl", "R Shift"},
    {&kPlayers[2], {"I", "J", "K", "L"}, "U", "O"},
    {&kPlayers[3], {"8", "4", "5", "6"}, "7", "9"},
}};

constexpr int kCapHeight = 40;
constexpr unsigned kCapText = 20;
constexpr int kCapGap = 6;

int CapWidth(const TextPainter& bold, const std::string& label) {
    const int padding = 22;
    return std::max(kCapHeight + 4, bold.Render(label, kCapText).width + padding);
}

// A key cap: a dark rounded key, lit along its top edge, its label centred.
int PaintCap(sf::Image& picture, const TextPainter& bold, const std::string& label, int left, int top) {
    const int width = CapWidth(bold, label);
    const float radius = 7.f;
    Stamp(picture, RoundedRect(width, kCapHeight, radius), left, top + 3, kInk, 0.9f);
    Stamp(picture, RoundedRect(width, kCapHeight, radius), left, top, {96, 106, 124});
    const Mask face = RoundedRect(width - 4, kCapHeight - 7, radius - 2.f);
    Stamp(picture, face, left + 2, top + 2, [&](int, int y) {
        return Mix(Rgb{70, 78, 94}, Rgb{46, 52, 64}, static_cast<float>(y) / static_cast<float>(face.height));
    });
    const Mask text = bold.Render(label, kCapText);
    const int textTop = top + (kCapHeight - 4 - text.height) / 2;
    Stamp(picture, text, left + (width - text.width) / 2, textTop, kKeyText);
    return width;
}

struct PanelLayout {
    int left = 36;
    int bottom = 1044;
    int width = 760;
    int padding = 24;
    int nameColumn = 26;
    int moveColumn = 210;
    int deflectColumn = 450;
    int dashColumn = 590;
    int rowHeight = 56;
    int titleHeight = 40;
    int headingHeight = 28;
    int footerGap = 6;

    int Height() const {
        return 2 * padding + titleHeight + headingHeight + static_cast<int>(kControls.size()) * rowHeight + footerGap +
               kCapHeight;
    }
    int Top() const { return bottom - Height(); }
};

void PaintPanelBox(sf::Image& picture, const PanelLayout& panel) {
    const float radius = 16.f;
    const int shadow = 20;
    const int height = panel.Height();
    const int top = panel.Top();
    Stamp(picture, Blurred(Padded(RoundedRect(panel.width, height, radius), shadow), 10), panel.left - shadow + 6,
          top - shadow + 8, kInk, 0.7f);
    Stamp(picture, RoundedRect(panel.width, height, radius), panel.left, top, kRingColour, 0.55f);
    Stamp(picture, RoundedRect(panel.width - 4, height - 4, radius - 2.f), panel.left + 2, top + 2, kPanel, 0.88f);
}

void PaintControlsRow(sf::Image& picture, const TextPainter& bold, const PanelLayout& panel, const ControlsRow& row,
                      int top) {
    const sf::Image icon = HalfSize(PaintAvatar(*row.player));
    const int iconSize = static_cast<int>(icon.getSize().y);
    Overlay(picture, icon, panel.left + panel.nameColumn, top + (kCapHeight - iconSize) / 2);
    const std::string name = "Player " + std::to_string(row.player->id + 1);
    const Mask nameText = bold.Render(name, 24);
    Stamp(picture, nameText, panel.left + panel.nameColumn + iconSize + 12, top + (kCapHeight - nameText.height) / 2,
          Mix(row.player->colour, kWhite, 0.35f));
    int x = panel.left + panel.moveColumn;
    for (const char* key : row.move) {
        x += PaintCap(picture, bold, key, x, top) + kCapGap;
    }
    PaintCap(picture, bold, row.deflect, panel.left + panel.deflectColumn, top);
    PaintCap(picture, bold, row.dash, panel.left + panel.dashColumn, top);
}

}  // namespace

void PaintControls(sf::Image& picture, const TextPainter& bold, const TextPainter& plain) {
    const PanelLayout panel;
    PaintPanelBox(picture, panel);
    int y = panel.Top() + panel.padding - 6;
    PaintText(picture, bold, "CONTROLS", 26, panel.left + panel.nameColumn, y, kRingColour);
    y += panel.titleHeight + 6;
    const unsigned headingSize = 18;
    PaintText(picture, plain, "move", headingSize, panel.left + panel.moveColumn, y, kMuted);
    PaintText(picture, plain, "deflect", headingSize, panel.left + panel.deflectColumn, y, kMuted);
    PaintText(picture, plain, "dash", headingSize, panel.left + panel.dashColumn, y, kMuted);
    y += panel.headingHeight;
    for (const ControlsRow& row : kControls) {
        PaintControlsRow(picture, bold, panel, row, y);
        y += panel.rowHeight;
    }
    y += panel.footerGap;
    int x = panel.left + panel.nameColumn;
    x += PaintCap(picture, bold, "Space", x, y) + 12;
    const Mask menu = plain.Render("menu / play", 22);
    Stamp(picture, menu, x, y + (kCapHeight - menu.height) / 2 - 2, kCaption);
    x += menu.width + 36;
    x += PaintCap(picture, bold, "Esc", x, y) + 12;
    const Mask quit = plain.Render("quit", 22);
    Stamp(picture, quit, x, y + (kCapHeight - quit.height) / 2 - 2, kCaption);
    const Mask note = plain.Render("Player 4 uses the number pad", 17);
    Stamp(picture, note, panel.left + panel.width - panel.padding - note.width,
          y + (kCapHeight - note.height) / 2 - 2, kMuted);
}


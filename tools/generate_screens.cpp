// Paints the menu pictures and the menu buttons: the title screen and the
// game-over screen over a dimmed view of the arena, each with the dark box in
// the bottom-left corner that the game fills with the players' keys as they
// are bound, and the twelve button images.
//
// Usage: generate_screens [assets directory, default "assets"]
// Reads its lettering from the DejaVu fonts (Debian's fonts-dejavu-core).

#include "toolkit/ArenaFile.h"
#include "toolkit/ArenaLayout.h"
#include "toolkit/ArenaTiles.h"
#include "toolkit/ControlsPanel.h"
#include "toolkit/Mask.h"
#include "toolkit/Paint.h"
#include "toolkit/Sprites.h"
#include "toolkit/StoredPng.h"
#include "toolkit/TextPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kFontDirectory = "/usr/share/fonts/truetype/dejavu";
const char* const kBoldFont = "DejaVuSans-Bold.ttf";
const char* const kPlainFont = "DejaVuSans.ttf";

constexpr int kScreenWidth = kColumns * kTile;
constexpr int kButtonWidth = 194;
constexpr int kButtonHeight = 96;
// The menu's buttons stand in this column (left edge 863) at these heights;
// the pictures keep their lettering out of it.
constexpr int kButtonColumnLeft = 863;
constexpr std::array<int, 3> kButtonTops = {450, 650, 850};

const Rgb kSteelLight = {236, 241, 248};
const Rgb kSteelMid = {164, 177, 196};
const Rgb kSteelDark = {92, 104, 124};
const Rgb kEmberLight = {255, 214, 196};
const Rgb kEmberMid = {238, 92, 78};
const Rgb kEmberDark = {140, 26, 38};

struct Fonts {
    TextPainter bold{kFontDirectory / kBoldFont};
    TextPainter plain{kFontDirectory / kPlainFont};
};

// --- backdrop ---------------------------------------------------------------

// Rings of bullets leaving a turret, fanned about its facing, as a round in
// full swing looks; every other ring is turned by half a gap.
struct Volley {
    int spawner;     // index into the arena's spawners
    float spread;    // degrees either side of the turret's facing
    int perRing;
    int rings;
    float firstRange;  // distance of the nearest ring from the turret
    float ringGap;
};

bool NearButtons(float x, float y) {
    const float margin = 40.f;
    return x > kButtonColumnLeft - margin && x < kButtonColumnLeft + kButtonWidth + margin && y > kButtonTops[0] - margin;
}

void PaintVolleys(sf::Image& arena, const std::vector<SpawnerSpot>& spawners, const std::vector<Volley>& volleys) {
    const sf::Image bullet = PaintBullet();
    const float degrees = 3.14159f / 180.f;
    for (const Volley& volley : volleys) {
        const SpawnerSpot& spot = spawners[static_cast<std::size_t>(volley.spawner)];
        const Vec2 origin = CellCentre(spot.column, spot.row);
        const float facing = std::atan2(spot.facing.y, spot.facing.x);
        const float gap = 2.f * volley.spread / static_cast<float>(volley.perRing);
        for (int ring = 0; ring < volley.rings; ++ring) {
            const float range = volley.firstRange + volley.ringGap * static_cast<float>(ring);
            const float turn = ring % 2 == 0 ? 0.5f : 0.f;
            for (int i = 0; i < volley.perRing; ++i) {
                const float angle = facing + (-volley.spread + gap * (static_cast<float>(i) + turn)) * degrees;
                const float x = origin.x + std::cos(angle) * range;
                const float y = origin.y + std::sin(angle) * range;
                if (!NearButtons(x, y)) {
                    Overlay(arena, bullet, static_cast<int>(x) - kBulletSize / 2,
                            static_cast<int>(y) - kBulletSize / 2);
                }
            }
        }
    }
}

// The players mid-round, where neither the title nor the controls hide them.
void PaintPlayers(sf::Image& arena) {
    const std::array<Vec2, 4> places = {{{420.f, 450.f}, {1490.f, 690.f}, {1330.f, 500.f}, {1240.f, 930.f}}};
    for (const PlayerLook& player : kPlayers) {
        const Vec2 place = places[static_cast<std::size_t>(player.id)];
        Overlay(arena, PaintAvatar(player), static_cast<int>(place.x) - kPlayerSize / 2,
                static_cast<int>(place.y) - kPlayerSize / 2);
    }
}

// Dims the arena towards the edges and under the tint, so lettering reads over it.
void Dim(sf::Image& picture, Rgb tint, float brightness) {
    for (unsigned y = 0; y < picture.getSize().y; ++y) {
        for (unsigned x = 0; x < picture.getSize().x; ++x) {
            const float dx = (static_cast<float>(x) - kArenaCentreX) / kArenaCentreX;
            const float dy = (static_cast<float>(y) - kArenaCentreY) / kArenaCentreY;
            const float vignette = 1.f - 0.45f * Clamp01((dx * dx + dy * dy) * 0.6f);
            const Rgb c = FromColor(picture.getPixel(x, y));
            const Rgb tinted = {c.r * tint.r, c.g * tint.g, c.b * tint.b};
            picture.setPixel(x, y, ToColor(tinted * (brightness * vignette)));
        }
    }
}

// --- lettering --------------------------------------------------------------

Rgb VerticalGradient(Rgb top, Rgb middle, Rgb bottom, float t) {
    return t < 0.5f ? Mix(top, middle, t * 2.f) : Mix(middle, bottom, (t - 0.5f) * 2.f);
}

struct TitleLook {
    Rgb top;
    Rgb middle;
    Rgb bottom;
    Rgb glow;
};

// A big title centred on x: shadow, coloured glow, dark outline, then a metal fill.
void PaintTitle(sf::Image& picture, const TextPainter& font, const std::string& text, unsigned size, int top,
                const TitleLook& look) {
    const int border = 48;
    const Mask letters = Padded(font.Render(text, size), border);
    const int left = (kScreenWidth - letters.width) / 2;
    const int shadowOffset = 10;
    Stamp(picture, Blurred(letters, 10), left + shadowOffset, top + shadowOffset, kInk, 0.85f);
    Stamp(picture, Blurred(Grown(letters, 6), 16), left, top, look.glow, 0.55f);
    Stamp(picture, Grown(letters, 5), left, top, kInk);
    const float capTop = static_cast<float>(border + font.CapGap(size));
    const float capHeight = static_cast<float>(font.Baseline(size)) - static_cast<float>(font.CapGap(size));
    Stamp(picture, letters, left, top, [&](int, int y) {
        const float t = Clamp01((static_cast<float>(y) - capTop) / capHeight);
        Rgb fill = VerticalGradient(look.top, look.middle, look.bottom, t);
        // A bright rim just under the middle, like light caught on a bevel.
        const float rim = std::fabs(t - 0.52f);
        return Mix(fill, kWhite, 0.35f * Clamp01(1.f - rim * 30.f));
    });
}

// A line of text centred on x, with a soft dark halo so it reads on any backdrop.
void PaintCaption(sf::Image& picture, const TextPainter& font, const std::string& text, unsigned size, int top,
                  Rgb colour) {
    const int border = 12;
    const Mask letters = Padded(font.Render(text, size), border);
    const int left = (kScreenWidth - letters.width) / 2;
    Stamp(picture, Blurred(Grown(letters, 2), 4), left, top, kInk, 0.9f);
    Stamp(picture, letters, left, top, colour);
}

// Lines either side of a caption, fading outwards.
void PaintRule(sf::Image& picture, int centreY, int innerHalfGap, int length, Rgb colour) {
    Mask line(length, 3);
    for (int x = 0; x < length; ++x) {
        for (int y = 0; y < 3; ++y) {
            line.Ref(x, y) = (y == 1 ? 1.f : 0.35f) * (1.f - static_cast<float>(x) / static_cast<float>(length));
        }
    }
    Mask mirrored(length, 3);
    for (int x = 0; x < length; ++x) {
        for (int y = 0; y < 3; ++y) {
            mirrored.Ref(x, y) = line.At(length - 1 - x, y);
        }
    }
    const int centreX = kScreenWidth / 2;
    Stamp(picture, line, centreX + innerHalfGap, centreY - 1, colour);
    Stamp(picture, mirrored, centreX - innerHalfGap - length, centreY - 1, colour);
}

// --- the two screens --------------------------------------------------------

sf::Image PaintMainScreen(const Fonts& fonts) {
    const Arena& arena = FirstArena();
    const std::vector<SpawnerSpot>& spawners = arena.spawners;
    sf::Image picture = PaintArena(arena);
    PaintPlayers(picture);
    PaintVolleys(picture, spawners,
                 {{0, 30.f, 5, 3, 90.f, 70.f}, {3, 25.f, 4, 3, 110.f, 80.f}, {5, 40.f, 6, 4, 90.f, 75.f},
                  {6, 35.f, 5, 2, 80.f, 70.f}, {9, 30.f, 4, 3, 90.f, 70.f}});
    Dim(picture, {1.f, 1.f, 1.f}, 0.62f);
    PaintTitle(picture, fonts.bold, "Tandrel", 230, 40, {kSteelLight, kSteelMid, kSteelDark, kRingColour});
    PaintRule(picture, 378, 330, 260, kRingColour);
    PaintCaption(picture, fonts.plain, "dodge the turrets \u2022 outlast your friends", 30, 354,
                 {200, 232, 236});
    PaintControlsBackdrop(picture);
    return picture;
}

sf::Image PaintGameOverScreen(const Fonts& fonts) {
    const Arena& arena = FirstArena();
    const std::vector<SpawnerSpot>& spawners = arena.spawners;
    sf::Image picture = PaintArena(arena);
    PaintVolleys(picture, spawners,
                 {{0, 35.f, 6, 5, 90.f, 80.f}, {1, 35.f, 6, 5, 90.f, 80.f}, {2, 35.f, 6, 4, 90.f, 80.f},
                  {3, 35.f, 6, 4, 90.f, 80.f}, {4, 45.f, 7, 4, 90.f, 90.f}, {5, 45.f, 7, 4, 90.f, 90.f},
                  {6, 30.f, 5, 3, 80.f, 70.f}, {7, 30.f, 5, 3, 80.f, 70.f}});
    Dim(picture, {1.f, 0.62f, 0.6f}, 0.5f);
    PaintTitle(picture, fonts.bold, "Game over", 200, 60, {kEmberLight, kEmberMid, kEmberDark, {255, 60, 50}});
    PaintRule(picture, 378, 250, 260, kEmberMid);
    PaintCaption(picture, fonts.plain, "no one is left standing", 30, 354, {240, 206, 200});
    PaintControlsBackdrop(picture);
    return picture;
}

// --- buttons ----------------------------------------------------------------

struct ButtonLook {
    Rgb top;
    Rgb bottom;
    Rgb rim;
    float rimWidth;
    float glow;  // opacity of the coloured glow around the plate
    Rgb label;
};

const ButtonLook kButtonNormal = {{112, 122, 140}, {52, 58, 72}, {20, 22, 28}, 2.f, 0.f, {226, 232, 240}};
const ButtonLook kButtonHover = {{160, 174, 194}, {78, 90, 110}, kRingColour, 3.f, 0.9f, kWhite};

sf::Image PaintButton(const Fonts& fonts, const std::string& label, const ButtonLook& look) {
    sf::Image button;
    button.create(kButtonWidth, kButtonHeight, sf::Color::Transparent);
    const int inset = 6;  // room for the hover glow
    const int width = kButtonWidth - 2 * inset;
    const int height = kButtonHeight - 2 * inset;
    const float radius = 14.f;
    if (look.glow > 0.f) {
        const Mask glow = Blurred(Padded(RoundedRect(width, height, radius), inset), 2);
        Stamp(button, glow, 0, 0, look.rim, look.glow);
    }
    Stamp(button, RoundedRect(width, height, radius), inset, inset, look.rim);
    const int rim = static_cast<int>(look.rimWidth);
    const Mask face = RoundedRect(width - 2 * rim, height - 2 * rim, radius - look.rimWidth);
    Stamp(button, face, inset + rim, inset + rim, [&](int x, int y) {
        const float t = static_cast<float>(y) / static_cast<float>(face.height);
        Rgb colour = Mix(look.top, look.bottom, t);
        // A lit upper edge and a thin accent line near the bottom, as on the arena's walls.
        colour = Mix(colour, kWhite, 0.25f * Clamp01(1.f - static_cast<float>(y) / 4.f));
        if (y == face.height - 8 && x > 14 && x < face.width - 14) {
            colour = Mix(colour, kRingColour, 0.7f);
        }
        return colour;
    });
    const unsigned size = 34;
    const Mask text = Padded(fonts.bold.Render(label, size), 4);
    const int left = (kButtonWidth - text.width) / 2;
    const int top = (kButtonHeight - text.height) / 2 - 3;
    Stamp(button, Blurred(text, 2), left + 1, top + 2, kInk, 0.9f);
    Stamp(button, text, left, top, look.label);
    return button;
}

struct ButtonFile {
    const char* label;
    const char* file;  // under Buttons/, without ".png"; the hover picture adds "Hover"
};

const std::array<ButtonFile, 6> kButtons = {{
    {"Play", "PlayButton"},
    {"Options", "OptionsButton"},
    {"Credits", "CreditsButton"},
    {"Quit", "QuitButton"},
    {"Back", "BackButton"},
    {"Retry", "RetryButton"},
}};

bool PaintAll(const fs::path& assets) {
    const Fonts fonts;
    for (const ButtonFile& button : kButtons) {
        const fs::path base = assets / "Buttons" / button.file;
        if (!SaveImage(PaintButton(fonts, button.label, kButtonNormal), base.string() + ".png") ||
            !SaveImage(PaintButton(fonts, button.label, kButtonHover), base.string() + "Hover.png")) {
            return false;
        }
    }
    // The game decodes these two while the player waits for its window, so they are stored uncompressed.
    return SaveStoredPng(PaintMainScreen(fonts), assets / "Screens/Mainscreen.png") &&
           SaveStoredPng(PaintGameOverScreen(fonts), assets / "Screens/Gameover.png");
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path assets = argc > 1 ? argv[1] : "assets";
    try {
        return PaintAll(assets) ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
}

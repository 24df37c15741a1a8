/*
 * Turns the entries of a round into badge shapes and text lines, and keeps the built batches
 * between frames. The static helpers work out one piece each from an entry and its area, and
 * BadgeArea supplies the area that the others are offset from. On a frame, draw boils the shown
 * values down to figures, compares them with those of the last build and rebuilds the shapes or
 * the texts only on a difference. Whatever changing value a builder reads must therefore also go
 * into ShapeFigures or TextFigures, or the old picture stays up.
 */
#include "states/Hud.h"

#include <SFML/Graphics/RectangleShape.hpp>

#include "core/PlayArea.h"
#include "gameplay/RoundRecord.h"
#include "rendering/PlayerColours.h"
#include "rendering/TextDrawing.h"

namespace {
const sf::Color kBadgeFill(16, 16, 24, 200);
const sf::Color kOutText(150, 150, 150);
const sf::Color kOutMark(235, 90, 80);
const float kOutline = 2.f;
const float kTextInset = 10.f;
const float kTextTop = 5.f;
const float kBarHeight = 4.f;
const unsigned int kNoticeSize = 26;
const float kPipGap = 3.f;
const float kBestGap = 4.f;
// Below the pips.
const float kNoticeTop = Hud::kTop + Hud::kBadgeHeight + 24.f;
const float kNoticeSpacing = 34.f;
// The values of a view's 4 x 4 matrix.
const std::size_t kMatrixValues = 16;

// Halves each channel, rounding down, and gives back an opaque colour whatever alpha came in:
// kBadgeFill, at alpha 200, becomes (8, 8, 12) at 255.
sf::Color Dimmed(sf::Color colour) {
    return {static_cast<sf::Uint8>(colour.r / 2), static_cast<sf::Uint8>(colour.g / 2),
            static_cast<sf::Uint8>(colour.b / 2)};
}
}  // namespace

Hud::Hud(const RoundRecord& round, std::shared_ptr<sf::Font> font, bool deflectBars, unsigned int pips,
         std::optional<float> best)
    : round(round), font(std::move(font)), deflectBars(deflectBars), pips(pips), best(best) {}

// The row is centred as a whole, so every badge moves when the count changes. Four badges take 4 *
// 200 + 3 * 16 = 848, so the first starts 424 left of the centre. The count must be at least 1,
// since count - 1 is unsigned.
sf::FloatRect Hud::BadgeArea(std::size_t index, std::size_t count) {
    const float total = static_cast<float>(count) * kBadgeWidth + static_cast<float>(count - 1) * kBadgeGap;
    // Centred on the play area; the spawner lamps nearest the top edge stand
    // at x 52 and 1852, well outside four badges.
    const float left = kPlayArea.x * 0.5f - total * 0.5f + static_cast<float>(index) * (kBadgeWidth + kBadgeGap);
    return {left, kTop, kBadgeWidth, kBadgeHeight};
}

void Hud::handleEvent(const sf::Event&) {}

sf::RectangleShape Hud::Badge(const RoundRecord::Entry& entry, const sf::FloatRect& area) {
    const sf::Color colour = PlayerColour(entry.playerId);
    // SFML draws a positive outline outside the rectangle, so the fill is shrunk to 196 by 32 and
    // moved in by the outline's width; with its edge the badge then fills its area exactly.
    sf::RectangleShape badge({area.width - 2 * kOutline, area.height - 2 * kOutline});
    badge.setPosition(area.left + kOutline, area.top + kOutline);
    badge.setFillColor(entry.out ? Dimmed(kBadgeFill) : kBadgeFill);
    badge.setOutlineThickness(kOutline);
    badge.setOutlineColor(entry.out ? Dimmed(colour) : colour);
    return badge;
}

std::string Hud::BadgeText(const RoundRecord::Entry& entry) {
    // Player ids count from 0, the numbers on screen from 1.
    return "P" + std::to_string(entry.playerId + 1) + " " + FormatSeconds(entry.seconds);
}

std::string Hud::BadgeMark(const RoundRecord::Entry& entry) {
    return entry.out ? "OUT" : "IN";
}

sf::Color Hud::TextColour(const RoundRecord::Entry& entry) {
    return entry.out ? kOutText : PlayerColour(entry.playerId);
}

sf::Color Hud::MarkColour(const RoundRecord::Entry& entry) {
    return entry.out ? kOutMark : PlayerColour(entry.playerId);
}

sf::Vector2f Hud::TextPosition(const sf::FloatRect& area) {
    return {area.left + kTextInset, area.top + kTextTop};
}

sf::RectangleShape Hud::DeflectBar(const RoundRecord::Entry& entry, const sf::FloatRect& area) {
    const float fullWidth = area.width - 2 * kOutline;
    // deflectReady is used as a fraction of the width inside the edge: 0.5 gives a bar 98 wide, 1
    // the full 196.
    sf::RectangleShape bar({fullWidth * entry.deflectReady, kBarHeight});
    // Rests on the inner side of the bottom edge, from 30 to 34 below the badge's top, so the
    // outline stays visible under it.
    bar.setPosition(area.left + kOutline, area.top + area.height - kOutline - kBarHeight);
    const sf::Color colour = PlayerColour(entry.playerId);
    bar.setFillColor(entry.out ? Dimmed(colour) : colour);
    return bar;
}

sf::RectangleShape Hud::Pip(const RoundRecord::Entry& entry, const sf::FloatRect& area, int index) {
    sf::RectangleShape pip({kPipSize, kPipSize});
    pip.setPosition(area.left + kOutline + static_cast<float>(index) * kPipStep, area.top + area.height + kPipGap);
    const sf::Color colour = PlayerColour(entry.playerId);
    // With 2 points, pips 0 and 1 are filled. The others are dimmed twice, to about a quarter of
    // the brightness, which still tells whose they are.
    pip.setFillColor(index < entry.points ? colour : Dimmed(Dimmed(colour)));
    return pip;
}

std::vector<RoundRecord::Takedown> Hud::ShownTakedowns(const RoundRecord& round) {
    std::vector<RoundRecord::Takedown> shown;
    for (const RoundRecord::Takedown& takedown : round.takedowns) {
        // Age is measured on the round's own clock, and the limit itself is excluded: at 10 s
        // elapsed, a takedown at 8.1 s is still shown and one at 8 s is gone.
        if (round.elapsed - takedown.at < kNoticeSeconds) {
            shown.push_back(takedown);
        }
    }
    return shown;
}

std::string Hud::NoticeText(const RoundRecord::Takedown& takedown) {
    return "P" + std::to_string(takedown.by + 1) + " took out P" + std::to_string(takedown.of + 1);
}

std::string Hud::BestText(float seconds) {
    return "best " + FormatSeconds(seconds);
}

sf::Vector2f Hud::BestPosition(const sf::FloatRect& area) {
    return {area.left + kTextInset, area.top + area.height + kBestGap};
}

sf::Vector2f Hud::MarkPosition(const sf::FloatRect& area) {
    return {area.left + area.width - kTextInset, area.top + kTextTop};
}

// Flattens everything into floats so that one vector comparison finds any change. The player id
// stands for the colour, which is looked up from it.
std::vector<float> Hud::ShapeFigures(const sf::RenderTarget& target) const {
    const float* view = target.getView().getTransform().getMatrix();
    // The view's transform does not include the viewport, so a change of viewport alone would go
    // unnoticed without these four values.
    const sf::FloatRect viewport = target.getView().getViewport();
    std::vector<float> figures(view, view + kMatrixValues);
    figures.insert(figures.end(), {viewport.left, viewport.top, viewport.width, viewport.height});
    for (const RoundRecord::Entry& entry : round.entries) {
        figures.push_back(static_cast<float>(entry.playerId));
        figures.push_back(entry.out ? 1.f : 0.f);
        // Recovery and points count only when they are drawn; otherwise a change nobody can see
        // would force a rebuild.
        if (deflectBars) {
            figures.push_back(entry.deflectReady);
        }
        if (pips > 0) {
            figures.push_back(static_cast<float>(entry.points));
        }
    }
    return figures;
}

// The in or out word is needed beside the text because going out changes the mark and the colours
// even when the time reads the same. The best time is left out, as nothing here changes it after
// construction.
std::string Hud::TextFigures() const {
    std::string figures;
    for (const RoundRecord::Entry& entry : round.entries) {
        figures += std::to_string(entry.playerId) + (entry.out ? " out " : " in ") + BadgeText(entry) + '\n';
    }
    return figures;
}

void Hud::BuildShapes(const sf::RenderTarget& target) const {
    const std::size_t count = round.entries.size();
    badges.Begin(target);
    for (std::size_t i = 0; i < count; ++i) {
        const sf::RectangleShape badge = Badge(round.entries[i], BadgeArea(i, count));
        badges.AddFill(badge);
        // Among the fills, so the badges are one draw: no badge's edge, bar or
        // pip covers another's pixels, so the order among them shows nowhere.
        badges.AddOutlineInTurn(badge, ShapeBatch::OutlineOf(badge));
        if (deflectBars) {
            badges.AddFill(DeflectBar(round.entries[i], BadgeArea(i, count)));
        }
        for (unsigned int pip = 0; pip < pips; ++pip) {
            badges.AddFill(Pip(round.entries[i], BadgeArea(i, count), static_cast<int>(pip)));
        }
    }
}

void Hud::BuildTexts() const {
    const std::size_t count = round.entries.size();
    texts.Begin();
    for (std::size_t i = 0; i < count; ++i) {
        const RoundRecord::Entry& entry = round.entries[i];
        const sf::FloatRect area = BadgeArea(i, count);
        texts.AddLine(font.get(), BadgeText(entry), kTextSize, TextColour(entry), TextPosition(area));
        texts.AddLine(font.get(), BadgeMark(entry), kTextSize, MarkColour(entry), MarkPosition(area),
                      TextAlign::Right);
    }
    // One badge only, so BadgeArea(0, 1) is the very area that the loop has just used.
    if (best && count == 1) {
        texts.AddLine(font.get(), BestText(*best), kBestTextSize, TextColour(round.entries.front()),
                      BestPosition(BadgeArea(0, 1)));
    }
}

void Hud::draw(sf::RenderTarget& target) const {
    std::vector<float> shapeFigures = ShapeFigures(target);
    // The figures hold at least the 16 matrix and 4 viewport values, so they differ from the empty
    // vector of a new Hud and the first draw builds the shapes.
    if (shapeFigures != shapesBuiltFrom) {
        BuildShapes(target);
        shapesBuiltFrom = std::move(shapeFigures);
    }
    badges.Draw(target);
    std::string textFigures = TextFigures();
    // Starts without a value rather than as an empty string, so the first draw begins the text
    // batch even when the round has no entries.
    if (textFigures != textsBuiltFrom) {
        BuildTexts();
        textsBuiltFrom = std::move(textFigures);
    }
    texts.Draw(target);
    DrawNotices(target);
}

// Drawn afresh on each call instead of being batched, since notices come and go with the clock and
// not with the badges' figures. The first line stands at y = 64, the next at 98, each in the
// colour of the player who made the takedown.
void Hud::DrawNotices(sf::RenderTarget& target) const {
    float y = kNoticeTop;
    for (const RoundRecord::Takedown& takedown : ShownTakedowns(round)) {
        DrawTextLine(target, font.get(), NoticeText(takedown), kNoticeSize, PlayerColour(takedown.by),
                     {kPlayArea.x * 0.5f, y}, TextAlign::Centre);
        y += kNoticeSpacing;
    }
}

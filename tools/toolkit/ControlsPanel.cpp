/*
 * Paints a translucent rounded box with a drop shadow and a thin coloured rim into an existing
 * picture, by stamping three masks from back to front.
 */
#include "ControlsPanel.h"

#include "ArenaTiles.h"
#include "Mask.h"
#include "Paint.h"

namespace {

const Rgb kPanel = {14, 17, 23};

// Where the game draws the keys: left 36, bottom 1044, as its ControlsPanel expects.
struct PanelLayout {
    int left = 36;
    int bottom = 1044;
    int width = 760;
    int height = 386;

    int Top() const { return bottom - height; }
};

}  // namespace

void PaintControlsBackdrop(sf::Image& picture) {
    const PanelLayout panel;
    const float radius = 16.f;
    const int shadow = 20;
    const int top = panel.Top();
    // The padding gives the blur room to spread, and subtracting it again leaves the shadow just 6
    // pixels right and 8 down.
    Stamp(picture, Blurred(Padded(RoundedRect(panel.width, panel.height, radius), shadow), 10),
          panel.left - shadow + 6, top - shadow + 8, kInk, 0.7f);
    Stamp(picture, RoundedRect(panel.width, panel.height, radius), panel.left, top, kRingColour, 0.55f);
    // Two pixels smaller on each side, with the radius reduced to match.
    Stamp(picture, RoundedRect(panel.width - 4, panel.height - 4, radius - 2.f), panel.left + 2, top + 2, kPanel,
          0.88f);
}

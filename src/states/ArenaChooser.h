#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <memory>
#include <string>
#include <vector>

#include "gui/TextButton.h"
#include "gui/Widget.h"

class ArenaList;

// The menu's arena chooser: the shown arena's name and a small picture of its
// tile layers, with previous and next buttons; the Left and Right keys step
// too, as no player moves in the menu. A map that cannot be played is shown
// greyed with the reason, and the arena played stays the one last chosen. It
// points at the list, which outlives the menu; the font is shared.
class ArenaChooser : public Widget {
public:
    ArenaChooser(ArenaList& arenas, std::shared_ptr<sf::Font> font);

    // Where it stands on the 1920 x 1080 field: left of the title, above the controls.
    static sf::FloatRect Area();

    // The lines under the picture: the map's error for a map that cannot be
    // played (and which arena is played instead), a warning for a map with
    // fewer starts than players, or the place in the list ("2 of 5").
    std::string StatusText() const;
    const TextButton& PreviousButton() const { return *previous; }
    const TextButton& NextButton() const { return *next; }

    void handleEvent(const sf::Event& event) override;
    void draw(sf::RenderTarget& target) const override;
    // Previous and next, for a pad's focus.
    void AddPressables(std::vector<Pressable*>& pressables) override;

private:
    void DrawThumbnail(sf::RenderTarget& target, bool playable) const;

    ArenaList& arenas;
    std::shared_ptr<sf::Font> font;
    std::shared_ptr<TextButton> previous;
    std::shared_ptr<TextButton> next;
};

/*
 * Checks that the backdrop darkens the whole window whatever part of the world its view shows, by
 * drawing it over a plain grey canvas and reading a pixel near each corner.
 */
#include "gui/Backdrop.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/View.hpp>
#include <vector>

#include "support/Canvas.h"
#include "support/ProcessDisplay.h"

namespace {

const sf::Color kPicture(200, 200, 200);
const sf::Color kVeil(0, 0, 0, 200);

struct ViewCase {
    const char* what;
    sf::FloatRect shown;
};

}  // namespace

TEST(Backdrop, VeilsEveryCornerOfTheWindowWhateverItsViewShows) {
    UsePrivateDisplay();
    const std::vector<ViewCase> cases = {
        {"window pixels", {0.f, 0.f, 960.f, 540.f}},
        {"the whole field scaled into the window", {0.f, 0.f, 1920.f, 1080.f}},
        {"a view away from the origin", {500.f, 300.f, 1920.f, 1080.f}},
    };
    for (const ViewCase& view : cases) {
        SCOPED_TRACE(view.what);
        Canvas canvas(960, 540, kPicture);
        canvas.target().setView(sf::View(view.shown));

        Backdrop(kVeil).draw(canvas.target());

        const sf::Image picture = canvas.Snapshot();
        // The veil covers 200 / 255 of the grey, which leaves about 200 * 55 / 255 = 43, between
        // the two limits below. A corner the veil missed would still read 200.
        for (const sf::Vector2u corner :
             {sf::Vector2u(1, 1), sf::Vector2u(958, 1), sf::Vector2u(1, 538), sf::Vector2u(958, 538)}) {
            EXPECT_LT(picture.getPixel(corner.x, corner.y).r, 60) << corner.x << ", " << corner.y;
            EXPECT_GT(picture.getPixel(corner.x, corner.y).r, 0) << "the picture stays faintly in view";
        }
    }
}

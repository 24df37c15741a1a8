/*
 * Checks that StillPicture shows unchanging components as if they were drawn afresh, while it
 * keeps their picture and copies it to the target. The kept picture serves as long as the list,
 * the marks, the view and the target's size stay the same; a change in one of them has the
 * components drawn again. Targets start in a colour the frame does not contain, DrawnDirectly
 * supplies the expected picture, and CountedStill's counter tells a redraw from a copy.
 */
#include "rendering/StillPicture.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/View.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "objects/GameObject.h"
#include "objects/ObjectTag.h"
#include "support/Canvas.h"
#include "support/GlDrawCount.h"
#include "support/ProcessDisplay.h"

namespace {

const unsigned int kWidth = 64;
const unsigned int kHeight = 48;
// Never the frame's black, so a copy that left the target's old pixels shows.
const sf::Color kOldPixels(90, 40, 160);

// A still component that draws a see-through rectangle and counts how often
// it is drawn; its mark is whatever the test sets.
class CountedStill : public RenderComponent {
public:
    CountedStill(sf::Vector2f topLeft, sf::Color colour, std::uint64_t mark)
        : RenderComponent(0, std::make_shared<GameObject>("Background", ObjectTag::Level | ObjectTag::Background)),
          mark(mark),
          shape({20.f, 12.f}) {
        shape.setPosition(topLeft);
        shape.setFillColor(colour);
    }

    void Draw(sf::RenderTarget& target) override {
        // DrawnDirectly comes through here too, so a test has to read the counter before it builds
        // an expected picture, or allow for the extra draw.
        ++draws;
        target.draw(shape);
    }
    // The mark stands for the look: the picture goes by it and does not notice a shape that moved
    // while its mark stayed the same.
    std::uint64_t StillMark() override { return mark; }

    std::uint64_t mark;
    sf::RectangleShape shape;
    int draws = 0;
};

struct Scene {
    // The two overlap from (15, 10) to (25.5, 16.25) and both are see-through, so a wrong order or
    // a second blending changes the pixels there.
    CountedStill floor{{5.5f, 4.25f}, sf::Color(200, 30, 30, 128), 1};
    CountedStill patch{{15.f, 10.f}, sf::Color(30, 200, 30, 200), 2};

    // Each call builds a new vector with the same pointers in the same order, which the picture
    // has to take for the same list. The pointers lead into this scene, so it must outlive their
    // use.
    std::vector<RenderComponent*> Still() { return {&floor, &patch}; }
};

// What the frame should show: black, and the components drawn over it.
sf::Image DrawnDirectly(const std::vector<RenderComponent*>& still, unsigned int width, unsigned int height,
                        const sf::View* view) {
    Canvas canvas(width, height, sf::Color::Black);
    if (view) {
        canvas.target().setView(*view);
    }
    for (RenderComponent* component : still) {
        component->Draw(canvas.target());
    }
    return canvas.Snapshot();
}

sf::View MovedView() {
    sf::View view(sf::FloatRect(3.f, 2.f, static_cast<float>(kWidth), static_cast<float>(kHeight)));
    // The viewport starts at 0.25 * 64 = 16 and is 48 pixels wide, so the view's 64 units are
    // squeezed into it. The 16 columns to its left are part of the frame too and must turn black.
    view.setViewport(sf::FloatRect(0.25f, 0.f, 0.75f, 1.f));
    return view;
}

// What happens between two frames drawn with one picture, and whether the
// components have to be drawn again for the second.
struct ChangeCase {
    const char* name;
    std::function<void(Scene&, sf::RenderTarget&)> change;
    bool drawnAgain;
};

const std::vector<ChangeCase> kChangeCases = {
    {"NothingChanges", [](Scene&, sf::RenderTarget&) {}, false},
    {"ATileMovesWithoutANewMark", [](Scene& scene, sf::RenderTarget&) { scene.floor.shape.move(9.f, 9.f); },
     false},
    {"AComponentGetsANewMark",
     [](Scene& scene, sf::RenderTarget&) {
         scene.floor.shape.move(9.f, 9.f);
         scene.floor.mark = 7;
     },
     true},
    {"TheViewMoves", [](Scene&, sf::RenderTarget& target) { target.setView(MovedView()); }, true},
    {"OnlyTheViewportChanges",
     [](Scene&, sf::RenderTarget& target) {
         sf::View view = target.getView();
         // The transform of an sf::View leaves out the viewport, so comparing transforms alone
         // would miss this change.
         view.setViewport(sf::FloatRect(0.f, 0.f, 0.5f, 0.5f));
         target.setView(view);
     },
     true},
};

void PrintTo(const ChangeCase& change, std::ostream* out) {
    *out << change.name;
}

class StillPictureChange : public testing::TestWithParam<ChangeCase> {};

}  // namespace

TEST_P(StillPictureChange, AFrameShowsTheComponentsAsDrawnDirectlyAndDrawsThemOnlyWhenSomethingChanged) {
    UsePrivateDisplay();
    Scene scene;
    StillPicture picture;
    Canvas canvas(kWidth, kHeight, kOldPixels);
    picture.Draw(scene.Still(), canvas.target());
    const sf::Image first = DrawnDirectly(scene.Still(), kWidth, kHeight, nullptr);
    // Read after DrawnDirectly, which added a draw of its own. That picture in turn has to be made
    // before the change, which may move the floor.
    const int drawsBefore = scene.floor.draws;

    GetParam().change(scene, canvas.target());
    // Puts the old pixels back, so the second frame cannot pass by leaving the first one in place.
    canvas.target().clear(kOldPixels);
    const sf::View view = canvas.target().getView();
    picture.Draw(scene.Still(), canvas.target());

    EXPECT_EQ(scene.floor.draws - drawsBefore, GetParam().drawnAgain ? 1 : 0);
    // Kept, the picture is the one of the first frame, even if a tile moved
    // behind its mark's back; drawn again, it is the new one.
    const sf::Image expected =
        GetParam().drawnAgain ? DrawnDirectly(scene.Still(), kWidth, kHeight, &view) : first;
    EXPECT_EQ(DifferingPixels(canvas.Snapshot(), expected), 0);
    EXPECT_EQ(canvas.target().getView().getTransform().transformPoint(1.f, 1.f),
              view.getTransform().transformPoint(1.f, 1.f))
        << "the target keeps its own view";
}

INSTANTIATE_TEST_SUITE_P(StillPicture, StillPictureChange, testing::ValuesIn(kChangeCases),
                         [](const testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

TEST(StillPicture, AKeptPictureIsCopiedInOneDraw) {
    UsePrivateDisplay();
    Scene scene;
    StillPicture picture;
    Canvas canvas(kWidth, kHeight, kOldPixels);
    picture.Draw(scene.Still(), canvas.target());

    // Counted from after the first frame, which draws the components themselves, so what remains
    // is the copy.
    const std::size_t drawsBefore = GlDrawCalls();
    picture.Draw(scene.Still(), canvas.target());

    EXPECT_EQ(GlDrawCalls() - drawsBefore, 1u);
    EXPECT_EQ(scene.patch.draws, 1);
}

TEST(StillPicture, ATargetOfAnotherSizeGetsAPictureOfItsOwnSize) {
    UsePrivateDisplay();
    Scene scene;
    StillPicture picture;
    Canvas small(kWidth, kHeight, kOldPixels);
    picture.Draw(scene.Still(), small.target());
    // One column is the smallest difference: a picture kept at 64 wide would leave the last column
    // in the old colour or be stretched over it.
    const unsigned int kWiderBy = 1;
    Canvas wider(kWidth + kWiderBy, kHeight, kOldPixels);

    picture.Draw(scene.Still(), wider.target());

    EXPECT_EQ(scene.floor.draws, 2);
    EXPECT_EQ(DifferingPixels(wider.Snapshot(), DrawnDirectly(scene.Still(), kWidth + kWiderBy, kHeight, nullptr)),
              0);
}

TEST(StillPicture, AnotherListOfComponentsIsDrawnAgain) {
    UsePrivateDisplay();
    Scene scene;
    StillPicture picture;
    Canvas canvas(kWidth, kHeight, kOldPixels);
    picture.Draw(scene.Still(), canvas.target());
    // The floor keeps its mark, so the shorter list is the one sign that the picture is out of
    // date.
    const std::vector<RenderComponent*> floorOnly = {&scene.floor};

    picture.Draw(floorOnly, canvas.target());

    EXPECT_EQ(scene.floor.draws, 2);
    EXPECT_EQ(DifferingPixels(canvas.Snapshot(), DrawnDirectly(floorOnly, kWidth, kHeight, nullptr)), 0);
}

TEST(StillPicture, WithoutStillComponentsTheTargetIsOnlyMadeBlack) {
    UsePrivateDisplay();
    StillPicture picture;
    Canvas canvas(kWidth, kHeight, kOldPixels);

    picture.Draw({}, canvas.target());

    EXPECT_EQ(DifferingPixels(canvas.Snapshot(), DrawnDirectly({}, kWidth, kHeight, nullptr)), 0);
}

// The target a picture was drawn for can go, and the next frame be drawn on
// another, with the picture kept or with a component changed.
TEST(StillPicture, AFrameOnANewTargetAfterTheOldOneWentShowsTheComponents) {
    UsePrivateDisplay();
    for (const bool newMark : {false, true}) {
        SCOPED_TRACE(newMark ? "with a new mark" : "with the same marks");
        Scene scene;
        StillPicture picture;
        {
            // The inner block destroys the first target before the second is made, so the second
            // frame cannot depend on anything the first target owned.
            Canvas gone(kWidth, kHeight, kOldPixels);
            picture.Draw(scene.Still(), gone.target());
        }
        if (newMark) {
            scene.floor.shape.move(4.f, 3.f);
            scene.floor.mark = 9;
        }
        Canvas canvas(kWidth, kHeight, kOldPixels);

        picture.Draw(scene.Still(), canvas.target());

        EXPECT_EQ(DifferingPixels(canvas.Snapshot(), DrawnDirectly(scene.Still(), kWidth, kHeight, nullptr)), 0);
    }
}

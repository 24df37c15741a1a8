/*
 * Checks that outlining many colliders in a single batched draw gives the same picture as drawing
 * them shape by shape. The picture tests build bodies in a PhysicsScene, draw them onto one Canvas
 * through ColliderOutlines::Draw and onto another through the static DrawEach, and compare the
 * snapshots pixel by pixel. Draw calls are measured as the difference of a running counter, so the
 * counter is read right before the draw under test.
 */
#include "rendering/ColliderOutlines.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/View.hpp>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "support/Canvas.h"
#include "support/GlDrawCount.h"
#include "support/PhysicsScene.h"
#include "support/ProcessDisplay.h"

namespace {

const unsigned int kWidth = 200;
const unsigned int kHeight = 120;

struct ViewCase {
    const char* name;
    std::function<sf::View()> view;
};

// The view decides how world units fall on the 200 x 120 pixels: MovedAndZoomed shows 160 x 96
// units, so 1.25 pixels a unit, and the left-half viewport squeezes 200 units into 100 pixels
// across but keeps one pixel a unit down.
const std::vector<ViewCase> kViewCases = {
    {"OnePixelPerUnit", [] { return sf::View(sf::FloatRect(0.f, 0.f, kWidth, kHeight)); }},
    {"MovedAndZoomed", [] { return sf::View(sf::FloatRect(-15.5f, 7.25f, 160.f, 96.f)); }},
    {"OnTheLeftHalfOfTheTarget",
     [] {
         sf::View view(sf::FloatRect(0.f, 0.f, kWidth, kHeight));
         view.setViewport({0.f, 0.f, 0.5f, 1.f});
         return view;
     }},
    {"Turned",
     [] {
         sf::View view(sf::FloatRect(0.f, 0.f, kWidth, kHeight));
         view.setRotation(10.f);
         return view;
     }},
};

void PrintTo(const ViewCase& view, std::ostream* out) {
    *out << view.name;
}

class ColliderOutlinesView : public testing::TestWithParam<ViewCase> {};

}  // namespace

TEST_P(ColliderOutlinesView, AllOutlinesInOneDrawShowThePictureOfOneDrawPerShape) {
    UsePrivateDisplay();
    PhysicsScene scene;
    const Player player = scene.AddPlayer({10.3f, 10.7f});
    const Bullet bullet = scene.AddBullet({120.45f, 60.15f});
    const Blocker blocker = scene.AddBlocker({100.f, 20.f}, {60.f, 40.f});
    // Switched off and passed only to the batched draw below; were it outlined there within the
    // view, the picture would differ from the reference, which leaves it out.
    const Bullet hidden = scene.AddBullet({150.f, 90.f});
    hidden.object->active = false;
    auto box = std::make_shared<BoxCollisionComponent>(false, sf::Vector2f(20.f, 20.f), player.object, player.body);
    player.body->AddCollider(box);
    box->SetPosition({70.5f, 80.25f});
    const sf::View view = GetParam().view();

    Canvas oneByOne(kWidth, kHeight, sf::Color::Black);
    oneByOne.target().setView(view);
    for (const auto& body : {player.body, bullet.body, blocker.body}) {
        ColliderOutlines::DrawEach(*body, oneByOne.target());
    }
    Canvas together(kWidth, kHeight, sf::Color::Black);
    together.target().setView(view);
    ColliderOutlines outlines;
    const std::size_t drawsBefore = GlDrawCalls();
    outlines.Draw({player.body, bullet.body, blocker.body, hidden.body}, together.target());

    EXPECT_EQ(GlDrawCalls() - drawsBefore, 1u);
    const sf::Image expected = oneByOne.Snapshot();
    EXPECT_EQ(DifferingPixels(together.Snapshot(), expected), 0);
    // Two blank canvases would compare equal too, so the reference must differ from an untouched
    // one.
    EXPECT_GT(DifferingPixels(expected, Canvas(kWidth, kHeight, sf::Color::Black).Snapshot()), 0) << "nothing drawn";
    EXPECT_EQ(together.target().getView().getCenter(), view.getCenter()) << "the target's view is given back";
}

INSTANTIATE_TEST_SUITE_P(ColliderOutlines, ColliderOutlinesView, testing::ValuesIn(kViewCases),
                         [](const testing::TestParamInfo<ViewCase>& info) { return info.param.name; });

TEST(ColliderOutlines, NoActiveBodyDrawsNothing) {
    UsePrivateDisplay();
    PhysicsScene scene;
    const Player player = scene.AddPlayer({10.f, 10.f});
    player.object->active = false;
    Canvas canvas(kWidth, kHeight, sf::Color::Black);
    ColliderOutlines outlines;

    const std::size_t drawsBefore = GlDrawCalls();
    outlines.Draw({player.body}, canvas.target());

    EXPECT_EQ(GlDrawCalls() - drawsBefore, 0u);
}

// Outlines are placed from their circles only when drawn: one moved by a
// physics step is outlined where it now is, as one built there would be.
TEST(ColliderOutlines, ACircleMovedByAStepIsOutlinedWhereItNowIs) {
    UsePrivateDisplay();
    PhysicsScene scene;
    const Bullet moved = scene.AddBullet({20.f, 20.f});
    Canvas before(kWidth, kHeight, sf::Color::Black);
    ColliderOutlines outlines;
    // Drawn once at the old place, so that anything the same outlines object kept from that frame
    // would show up later.
    outlines.Draw({moved.body}, before.target());
    // Over 1/60 s this is a move of about (100, 50), from (20, 20) to near (120, 70), which is
    // still on the canvas.
    moved.body->velocity = {6000.f, 3000.f};
    scene.physics.Step(1.f / 60.f);
    // Added after the step, so it takes no part in it, and placed from the moved circle itself
    // rather than from computed numbers.
    const Bullet builtThere = scene.AddBullet(moved.collider->circle.position);
    ASSERT_EQ(builtThere.collider->circle.position, moved.collider->circle.position);

    Canvas after(kWidth, kHeight, sf::Color::Black);
    outlines.Draw({moved.body}, after.target());
    Canvas expected(kWidth, kHeight, sf::Color::Black);
    ColliderOutlines::DrawEach(*builtThere.body, expected.target());

    EXPECT_EQ(DifferingPixels(after.Snapshot(), expected.Snapshot()), 0);
    EXPECT_GT(DifferingPixels(after.Snapshot(), before.Snapshot()), 0) << "the outline stayed where it was";
}

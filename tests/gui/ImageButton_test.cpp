/*
 * Tests an ImageButton on its own, without a Gui around it. One fixture feeds it mouse events and
 * watches its press count, its hover state and whether it is held down. The other draws it into an
 * off-screen texture and reads single pixels to see which texture and border colour it chose. The
 * states set by the events in the first half are the ones that select the look in the second.
 */
#include "gui/ImageButton.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <vector>

#include "support/Canvas.h"
#include "support/ProcessDisplay.h"
#include "support/WindowEvents.h"

namespace {

sf::Event Press(int x, int y, sf::Mouse::Button button = sf::Mouse::Left) {
    return MouseButton(sf::Event::MouseButtonPressed, x, y, button);
}

sf::Event Release(int x, int y, sf::Mouse::Button button = sf::Mouse::Left) {
    return MouseButton(sf::Event::MouseButtonReleased, x, y, button);
}

// This event means that the mouse pointer has left the window and has nothing to do with the left
// button. It carries no position.
sf::Event MouseLeft() {
    sf::Event event{};
    event.type = sf::Event::MouseLeft;
    return event;
}

// A button at (100, 50), 80 x 40, that counts its presses.
class ImageButtonEventsTest : public ::testing::Test {
protected:
    // With this place and size the button covers pixels 100 to 179 across and 50 to 89 down. The
    // points used in the tests follow from that.
    void SetUp() override {
        button->setPosition(100.f, 50.f);
        button->setSize(80.f, 40.f);
        button->onPress([this] { ++presses; });
    }
    void Send(const std::vector<sf::Event>& events) {
        for (const auto& event : events) {
            button->handleEvent(event);
        }
    }

    std::shared_ptr<ImageButton> button = ImageButton::create();
    int presses = 0;
};

// One sequence of events with the number of presses it should cause. The held state defaults to
// false, so only the case that ends with the button still down has to give it.
struct ClickCase {
    const char* what;
    std::vector<sf::Event> events;
    int presses;
    bool heldDown = false;
};

TEST_F(ImageButtonEventsTest, OnlyALeftPressAndReleaseBothOverTheButtonPressIt) {
    const std::vector<ClickCase> cases = {
        {"press and release inside", {Press(140, 70), Release(140, 70)}, 1},
        {"press inside, move, release inside", {Press(101, 51), MouseMove(300, 300), Release(179, 89)}, 1},
        {"press inside, release outside", {Press(140, 70), Release(300, 70)}, 0},
        {"press outside, release inside", {Press(10, 10), Release(140, 70)}, 0},
        {"release without a press", {Release(140, 70)}, 0},
        {"right button", {Press(140, 70, sf::Mouse::Right), Release(140, 70, sf::Mouse::Right)}, 0},
        // The left button is still held, so the button stays down.
        {"left press, right release", {Press(140, 70), Release(140, 70, sf::Mouse::Right)}, 0, true},
        {"mouse leaves the window in between", {Press(140, 70), MouseLeft(), Release(140, 70)}, 0},
        {"two clicks", {Press(140, 70), Release(140, 70), Press(150, 80), Release(150, 80)}, 2},
        {"release outside, then a fresh release inside", {Press(140, 70), Release(0, 0), Release(140, 70)}, 0},
    };
    for (const auto& click : cases) {
        presses = 0;
        // The cases share one button, and one of them ends with it still held down. Sending the
        // pointer out of the window first drops any hold or hover, so that no case inherits the
        // state of the one before.
        Send({MouseLeft()});
        Send(click.events);
        EXPECT_EQ(presses, click.presses) << click.what;
        EXPECT_EQ(button->isDown(), click.heldDown) << click.what;
    }
}

struct EdgeCase {
    int x;
    int y;
    bool inside;
};

// The far edges are worked out as 100 + 80 = 180 and 50 + 40 = 90 and are left out, so two buttons
// placed side by side never both claim a pixel.
TEST_F(ImageButtonEventsTest, TheButtonCoversItsLeftAndTopEdgesButNotItsRightAndBottomOnes) {
    const std::vector<EdgeCase> cases = {
        {100, 50, true}, {179, 89, true}, {180, 70, false}, {140, 90, false}, {99, 70, false}, {140, 49, false},
    };
    for (const auto& point : cases) {
        Send({MouseMove(point.x, point.y)});
        EXPECT_EQ(button->isHovered(), point.inside) << point.x << ", " << point.y;
    }
}

TEST_F(ImageButtonEventsTest, TheMouseOverTheButtonHoversItUntilItMovesAwayOrLeavesTheWindow) {
    Send({MouseMove(140, 70)});
    EXPECT_TRUE(button->isHovered());
    Send({MouseMove(400, 70)});
    EXPECT_FALSE(button->isHovered());
    // As the leaving event has no position, the button has to drop its hover outright and cannot
    // test a point against its area.
    Send({MouseMove(140, 70), MouseLeft()});
    EXPECT_FALSE(button->isHovered());
}

TEST_F(ImageButtonEventsTest, APressOverTheButtonHoldsItDownUntilTheRelease) {
    Send({Press(140, 70)});
    EXPECT_TRUE(button->isDown());
    // No move came before this press, so the press itself must set the hover from its own
    // position.
    EXPECT_TRUE(button->isHovered());
    EXPECT_EQ(presses, 0);
    Send({Release(140, 70)});
    EXPECT_FALSE(button->isDown());
    EXPECT_EQ(presses, 1);
}

TEST(ImageButtonWithoutHandler, ClickingAButtonWithNoHandlerDoesNothing) {
    const auto button = ImageButton::create();
    button->setPosition(0.f, 0.f);
    button->setSize(10.f, 10.f);
    EXPECT_NO_THROW(button->handleEvent(Press(5, 5)));
    // The release is the moment at which a handler would be called, so this is the step that must
    // cope with there being none. The button must still come back up.
    EXPECT_NO_THROW(button->handleEvent(Release(5, 5)));
    EXPECT_FALSE(button->isDown());
}

const unsigned int kTextureSize = 4;
// The background, texture and border colours all differ, so a single pixel tells which part of the
// button was drawn there and in which state.
const sf::Color kBackground(10, 20, 30);
const sf::Color kNormal = sf::Color::Red;
const sf::Color kHover = sf::Color::Green;
const sf::Color kBorder = sf::Color::Blue;
const sf::Color kBorderHover = sf::Color::Yellow;
const sf::Color kBorderDown = sf::Color::Magenta;

// Drawing into an off-screen picture on a private display. The button sits
// at (20, 10), 60 x 40, and stretches its 4 x 4 textures over that.
class ImageButtonDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // If the picture cannot be created, this fatal check ends the set-up and the test body
        // does not run.
        ASSERT_TRUE(picture.create(100, 60));
        button->setPosition(20.f, 10.f);
        button->setSize(60.f, 40.f);
        button->setTexture(SolidTexture(kTextureSize, kTextureSize, kNormal));
        button->setBorderColor(kBorder);
        button->setBorderColorHover(kBorderHover);
        button->setBorderColorDown(kBorderDown);
    }
    sf::Image Draw() {
        picture.clear(kBackground);
        button->draw(picture);
        // A render texture has to be finished with display() before its texture is read, or the
        // drawing may be missing from the copy.
        picture.display();
        return picture.getTexture().copyToImage();
    }

    // Before the picture, which connects to the display as soon as it exists.
    const XSession& display = UsePrivateDisplay();
    sf::RenderTexture picture;
    std::shared_ptr<ImageButton> button = ImageButton::create();
};

TEST_F(ImageButtonDrawingTest, TheTextureFillsTheButtonInsideItsBorder) {
    const sf::Image image = Draw();
    EXPECT_EQ(image.getPixel(50, 30), kNormal);
    // The button spans 20 to 79 across and 10 to 49 down. Three pixels in from either corner the
    // texture must show, while the corner pixels themselves are border. This limits the border to
    // at most three pixels wide.
    EXPECT_EQ(image.getPixel(23, 13), kNormal);
    EXPECT_EQ(image.getPixel(76, 46), kNormal);
    EXPECT_EQ(image.getPixel(20, 10), kBorder);
    EXPECT_EQ(image.getPixel(79, 49), kBorder);
    EXPECT_EQ(image.getPixel(19, 30), kBackground);
    EXPECT_EQ(image.getPixel(80, 30), kBackground);
    EXPECT_EQ(image.getPixel(50, 50), kBackground);
}

TEST_F(ImageButtonDrawingTest, HoveringShowsTheHoverTextureAndBorder) {
    button->setTextureHover(SolidTexture(kTextureSize, kTextureSize, kHover));
    button->handleEvent(MouseMove(50, 30));
    const sf::Image image = Draw();
    EXPECT_EQ(image.getPixel(50, 30), kHover);
    // One pixel in from the corner is still border, so the border is at least two pixels wide.
    EXPECT_EQ(image.getPixel(21, 11), kBorderHover);

    button->handleEvent(MouseMove(0, 0));
    EXPECT_EQ(Draw().getPixel(50, 30), kNormal);
}

TEST_F(ImageButtonDrawingTest, WithoutAHoverTextureHoveringKeepsTheNormalOne) {
    button->handleEvent(MouseMove(50, 30));
    EXPECT_EQ(Draw().getPixel(50, 30), kNormal);
}

TEST_F(ImageButtonDrawingTest, AButtonHeldDownShowsTheDownBorder) {
    button->handleEvent(Press(50, 30));
    // The press also makes the button hovered, so this shows that the down colour wins over the
    // hover colour.
    EXPECT_EQ(Draw().getPixel(21, 11), kBorderDown);
    button->handleEvent(Release(50, 30));
    // The pointer is still over the button after the release, so the border goes back to the hover
    // colour and not to the normal one.
    EXPECT_EQ(Draw().getPixel(21, 11), kBorderHover);
}

TEST_F(ImageButtonDrawingTest, TransparentBordersLeaveOnlyTheTextureVisible) {
    button->setBorderColor(sf::Color::Transparent);
    // The corner pixel belongs to the border in the other tests. Red here means that the texture
    // reaches to the button's edge and lies beneath the border.
    EXPECT_EQ(Draw().getPixel(20, 10), kNormal);
}

TEST_F(ImageButtonDrawingTest, AButtonWithoutATextureDrawsOnlyItsBorder) {
    // A new button is needed because the fixture's set-up has already given its own one a texture.
    const auto bare = ImageButton::create();
    bare->setPosition(20.f, 10.f);
    bare->setSize(60.f, 40.f);
    bare->setBorderColor(kBorder);
    picture.clear(kBackground);
    bare->draw(picture);
    picture.display();
    const sf::Image image = picture.getTexture().copyToImage();
    EXPECT_EQ(image.getPixel(50, 30), kBackground);
    EXPECT_EQ(image.getPixel(20, 10), kBorder);
}

}  // namespace

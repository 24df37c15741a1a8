/*
 * Drives a Gui with hand-made SFML events and checks which widgets see them, where widgets are
 * drawn and how focus moves between buttons. The event tests open no window: they send clicks
 * through handleEvent and look at press counts and recorded event types, above all when a handler
 * changes the widget list in the middle of an event. The drawing fixture opens a 200 x 150 window,
 * draws into it and reads pixels back, with and without a view set on the Gui. The focus tests
 * move a focus by direction and press the focused button without a mouse.
 */
#include "gui/Gui.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Texture.hpp>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "gui/ImageButton.h"
#include "gui/TextButton.h"
#include "support/Canvas.h"
#include "support/ProcessDisplay.h"
#include "support/WindowEvents.h"

namespace {

// The textures are one solid colour, so stretching two pixels over a whole button still gives that
// exact colour wherever a test samples it.
const unsigned int kTextureSize = 2;

// A left click at (x, y): a press and a release.
void Click(Gui& gui, int x, int y) {
    // Both halves are needed, because the buttons run their handler at the release and only if the
    // press was theirs too.
    gui.handleEvent(MouseButton(sf::Event::MouseButtonPressed, x, y));
    gui.handleEvent(MouseButton(sf::Event::MouseButtonReleased, x, y));
}

// Remembers every event it is given.
class RecordingWidget : public Widget {
public:
    // Only the type is stored, which is enough to tell how far an event travelled. It reacts to
    // nothing and draws nothing, so it can stand anywhere in the widget list without affecting the
    // other widgets.
    void handleEvent(const sf::Event& event) override { received.push_back(event.type); }
    void draw(sf::RenderTarget&) const override {}

    std::vector<sf::Event::EventType> received;
};

// Makes a 50 x 50 button, so one at (0, 0) covers pixels 0 to 49 both ways and a click at (10, 10)
// lands on it. Callers that need another size set it afterwards.
std::shared_ptr<ImageButton> ButtonAt(float x, float y, std::function<void()> onPress) {
    auto button = ImageButton::create();
    button->setPosition(x, y);
    button->setSize(50.f, 50.f);
    button->onPress(std::move(onPress));
    return button;
}

TEST(GuiEvents, EveryWidgetReceivesEveryEventInTheOrderTheyWereAdded) {
    Gui gui;
    std::vector<int> order;
    gui.add(ButtonAt(0.f, 0.f, [&] { order.push_back(1); }), "first");
    // This button lies exactly over the first one. One click must press both, since a widget that
    // reacts to an event does not keep it from those added later.
    gui.add(ButtonAt(0.f, 0.f, [&] { order.push_back(2); }));
    const auto recorder = std::make_shared<RecordingWidget>();
    gui.add(recorder, "recorder");

    Click(gui, 10, 10);

    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(recorder->received,
              (std::vector<sf::Event::EventType>{sf::Event::MouseButtonPressed, sf::Event::MouseButtonReleased}));
    ASSERT_EQ(gui.getWidgets().size(), 3u);
    EXPECT_EQ(gui.getWidgets()[0].first, "first");
    EXPECT_EQ(gui.getWidgets()[1].first, "");
}

TEST(GuiEvents, HandleEventTellsWhetherAnyWidgetTookTheEvent) {
    Gui gui;
    sf::Event event{};
    event.type = sf::Event::LostFocus;
    // The answer depends on there being a widget to give the event to.
    // RecordingWidget::handleEvent returns nothing, so the true below cannot come from the widget
    // itself.
    EXPECT_FALSE(gui.handleEvent(event));
    gui.add(std::make_shared<RecordingWidget>());
    EXPECT_TRUE(gui.handleEvent(event));
    gui.removeAllWidgets();
    EXPECT_FALSE(gui.handleEvent(event));
}

TEST(GuiEvents, RemovingAllWidgetsFromAPressHandlerKeepsThePressedButtonAliveUntilItReturns) {
    Gui gui;
    // A weak pointer watches the button without owning it. A shared one here would keep the button
    // alive by itself and make both checks below meaningless.
    std::weak_ptr<ImageButton> pressed;
    bool aliveAfterRemoval = false;
    auto button = ButtonAt(0.f, 0.f, [&] {
        gui.removeAllWidgets();
        // This still runs inside the button's own handler, after the Gui has dropped the button.
        // If nothing held it for the length of the call, the handler and its captures would be
        // destroyed while running.
        aliveAfterRemoval = !pressed.expired();
    });
    pressed = button;
    // Moving hands over the test's only strong reference, so once the widgets are removed and the
    // event is over, nothing keeps the button and the weak pointer expires.
    gui.add(std::move(button));

    Click(gui, 10, 10);

    EXPECT_TRUE(aliveAfterRemoval);
    EXPECT_TRUE(pressed.expired());
    EXPECT_TRUE(gui.getWidgets().empty());
}

TEST(GuiEvents, WidgetsAfterOneThatRemovesAllDoNotSeeTheRestOfTheEvent) {
    Gui gui;
    int laterPresses = 0;
    gui.add(ButtonAt(0.f, 0.f, [&] { gui.removeAllWidgets(); }));
    const auto later = ButtonAt(0.f, 0.f, [&] { ++laterPresses; });
    const auto recorder = std::make_shared<RecordingWidget>();
    // The test keeps its own references to these two, so they outlive the removal. Their silence
    // then shows that the Gui stopped passing the event on, not that they were gone.
    gui.add(later);
    gui.add(recorder);

    Click(gui, 10, 10);

    EXPECT_EQ(laterPresses, 0);
    // The press went to all three widgets, as nothing had been removed yet. The first button's
    // handler runs at the release, so the release is the event that stops there.
    EXPECT_EQ(recorder->received, std::vector<sf::Event::EventType>{sf::Event::MouseButtonPressed});
}

TEST(GuiEvents, AWidgetAddedByAPressHandlerWaitsForTheNextEvent) {
    // A menu page that replaces its buttons must not hand the same click to the new ones.
    Gui gui;
    const auto replacement = std::make_shared<RecordingWidget>();
    gui.add(ButtonAt(0.f, 0.f, [&] {
        gui.removeAllWidgets();
        // The list is emptied and refilled while the release is still being handed out. A loop
        // that simply went on over the current list could reach the replacement with this same
        // release.
        gui.add(replacement);
    }));

    Click(gui, 10, 10);
    EXPECT_TRUE(replacement->received.empty());
    ASSERT_EQ(gui.getWidgets().size(), 1u);

    Click(gui, 10, 10);
    // The second click is handed out afresh, so the replacement gets both its press and its
    // release.
    EXPECT_EQ(replacement->received.size(), 2u);
}

TEST(GuiEvents, WidgetsKeepWorkingAfterAnEarlierRemoval) {
    Gui gui;
    gui.add(std::make_shared<RecordingWidget>());
    // This removal happens outside any event. It must leave nothing behind that would cut short
    // the handing out of later events.
    gui.removeAllWidgets();
    int presses = 0;
    gui.add(ButtonAt(0.f, 0.f, [&] { ++presses; }));

    Click(gui, 10, 10);

    EXPECT_EQ(presses, 1);
}

// Copies the window's present contents into an image. The texture must first be created at the
// window's size, because update copies the whole window into it. The tests never call display(),
// so what is read is the frame just drawn.
sf::Image Snapshot(sf::RenderWindow& window) {
    sf::Texture texture;
    texture.create(window.getSize().x, window.getSize().y);
    texture.update(window);
    return texture.copyToImage();
}

// Opens the window and puts one red button in the Gui, covering pixels 10 to 49 across and 20 to
// 49 down. Its border is transparent, so tests can expect red right up to the edges. Members are
// destroyed in reverse order, so the Gui goes before the window it was given as its target.
class GuiDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.create(sf::VideoMode(200, 150), "Gui test", sf::Style::None);
        gui.setTarget(window);
        button->setPosition(10.f, 20.f);
        button->setSize(40.f, 30.f);
        button->setTexture(SolidTexture(kTextureSize, kTextureSize, sf::Color::Red));
        button->setBorderColor(sf::Color::Transparent);
        gui.add(button);
    }

    // Before the window, which connects to the display as soon as it exists.
    const XSession& display = UsePrivateDisplay();
    sf::RenderWindow window;
    Gui gui;
    std::shared_ptr<ImageButton> button = ImageButton::create();
};

TEST_F(GuiDrawingTest, WidgetsAreDrawnAtWindowPixelsWhateverTheGamesView) {
    // A view that shows the world shifted and magnified.
    const sf::View gameView(sf::FloatRect(500.f, 300.f, 50.f, 40.f));
    // This view covers x 500 to 550 and y 300 to 340. The button at (10, 20) lies outside it, so
    // it would not show at all if the Gui drew with the game's view.
    window.setView(gameView);
    window.clear(sf::Color::Black);

    gui.draw();

    const sf::Image image = Snapshot(window);
    EXPECT_EQ(image.getPixel(30, 35), sf::Color::Red);
    // The corner pixels pin the exact area: 10 + 40 = 50 and 20 + 30 = 50, so 49 is the last red
    // pixel each way and 50 is already background.
    EXPECT_EQ(image.getPixel(10, 20), sf::Color::Red);
    EXPECT_EQ(image.getPixel(49, 49), sf::Color::Red);
    EXPECT_EQ(image.getPixel(50, 35), sf::Color::Black);
    EXPECT_EQ(image.getPixel(30, 50), sf::Color::Black);
    // The Gui has to draw with a view of its own, so it must put the game's view back, or whatever
    // the game draws next would land in the wrong place.
    EXPECT_EQ(window.getView().getCenter(), gameView.getCenter());
    EXPECT_EQ(window.getView().getSize(), gameView.getSize());
}

// The window is 200 x 150; this view shows 300 x 300 in its middle 150 x 150, half-scaled
// with 25-pixel bars left and right, as a letterboxed play area would be.
sf::View BarredHalfScaleView() {
    sf::View view(sf::FloatRect(0.f, 0.f, 300.f, 300.f));
    // The viewport is given in fractions of the window: 0.125 x 200 = 25 pixels from the left,
    // 0.75 x 200 = 150 wide and the full 150 high. A view point (x, y) therefore appears at window
    // pixel (25 + x / 2, y / 2).
    view.setViewport(sf::FloatRect(0.125f, 0.f, 0.75f, 1.f));
    return view;
}

TEST_F(GuiDrawingTest, WithAViewWidgetsAreDrawnWhereThatViewPutsThem) {
    gui.setView(BarredHalfScaleView());
    // From here the button's position and size are in units of the view and no longer in window
    // pixels.
    button->setPosition(100.f, 100.f);
    button->setSize(100.f, 60.f);
    window.clear(sf::Color::Black);

    gui.draw();

    // View (100, 100) to (200, 160) is window (25 + 50, 50) to (25 + 100, 80).
    const sf::Image image = Snapshot(window);
    EXPECT_EQ(image.getPixel(76, 51), sf::Color::Red);
    EXPECT_EQ(image.getPixel(124, 79), sf::Color::Red);
    EXPECT_EQ(image.getPixel(74, 51), sf::Color::Black);
    EXPECT_EQ(image.getPixel(126, 79), sf::Color::Black);
    EXPECT_EQ(image.getPixel(100, 81), sf::Color::Black);
}

struct ViewClickCase {
    const char* what;
    sf::Vector2i windowPixel;
    int presses;
};

// Clicks arrive in window pixels and have to be turned into view units, the reverse of drawing: x
// becomes (x - 25) * 2 and y becomes y * 2. Pixel (100, 65) gives (150, 130), inside the button's
// (100, 100) to (200, 160). Pixel (150, 120) gives (250, 240), outside it, and (100, 82) gives
// (150, 164), just below.
TEST_F(GuiDrawingTest, WithAViewMouseClicksReachTheWidgetDrawnUnderThem) {
    gui.setView(BarredHalfScaleView());
    int presses = 0;
    const auto pressed = ButtonAt(100.f, 100.f, [&] { ++presses; });
    pressed->setSize(100.f, 60.f);
    // The fixture's own button is in the Gui too but has no handler, so only this one can raise
    // the count.
    gui.add(pressed);
    const std::vector<ViewClickCase> cases = {
        {"inside the picture, though above the button's place in window pixels", {100, 65}, 1},
        {"inside the button's place in window pixels, right of its picture", {150, 120}, 0},
        {"in the bar", {10, 60}, 0},
        {"below the picture", {100, 82}, 0},
    };
    for (const auto& c : cases) {
        presses = 0;
        Click(gui, c.windowPixel.x, c.windowPixel.y);
        EXPECT_EQ(presses, c.presses) << c.what;
    }

    gui.useWindowPixels();
    presses = 0;
    // Taken as window pixels, (120, 120) is inside the button. Through the former view it would be
    // (190, 240) and miss, so a press here proves that the view is no longer used.
    Click(gui, 120, 120);
    EXPECT_EQ(presses, 1) << "back in window pixels";
}

struct ViewHoverCase {
    const char* what;
    sf::Vector2i windowPixel;
    bool hovered;
};

TEST_F(GuiDrawingTest, WithAViewTheMouseHoversTheWidgetDrawnUnderIt) {
    gui.setView(BarredHalfScaleView());
    button->setPosition(100.f, 100.f);
    button->setSize(100.f, 60.f);
    const std::vector<ViewHoverCase> cases = {
        {"inside the picture, though above the button's place in window pixels", {100, 65}, true},
        {"inside the button's place in window pixels, right of its picture", {150, 120}, false},
        {"in the bar", {10, 60}, false},
    };
    // The hovering case comes first, so the later ones also show that the hover is taken away
    // again when the mouse moves off the picture.
    for (const auto& c : cases) {
        sf::Event move{};
        move.type = sf::Event::MouseMoved;
        move.mouseMove = {c.windowPixel.x, c.windowPixel.y};
        gui.handleEvent(move);
        EXPECT_EQ(button->isHovered(), c.hovered) << c.what;
    }
}

// The window is 200 x 150; this view shows 75 x 60 in the window's (25, 15) to
// (175, 135), magnified so that each window pixel is half a unit of the view.
sf::View MagnifyingViewWithBarsAllRound() {
    sf::View view(sf::FloatRect(0.f, 0.f, 75.f, 60.f));
    // In window pixels this is 25 from the left, 15 from the top, 150 wide and 120 high. The 75 x
    // 60 units are thus shown at two pixels a unit.
    view.setViewport(sf::FloatRect(0.125f, 0.1f, 0.75f, 0.8f));
    return view;
}

// Checks the borders pixel by pixel. Pixel 24 maps to (24 - 25) / 2 = -0.5, and dropping the
// fraction would turn that into 0, which is inside the widget, so the position has to keep its
// fraction. At the far side pixel 44 gives 9.5, still inside the ten units, while 45 gives 10,
// which no longer belongs to the widget.
TEST_F(GuiDrawingTest, WithAMagnifyingViewOnlyPixelsOfTheWidgetsPictureReachIt) {
    gui.setView(MagnifyingViewWithBarsAllRound());
    int presses = 0;
    // Ten units square at the view's top-left corner: window (25, 15) to (44, 34).
    const auto corner = ButtonAt(0.f, 0.f, [&] { ++presses; });
    corner->setSize(10.f, 10.f);
    gui.add(corner);
    const std::vector<ViewClickCase> cases = {
        {"the picture's first pixel", {25, 15}, 1},
        {"the bar's last pixel to the left, half a unit out", {24, 15}, 0},
        {"the bar's last pixel above, half a unit out", {25, 14}, 0},
        {"the widget's last pixel", {44, 34}, 1},
        {"right of the widget", {45, 34}, 0},
        {"below the widget", {44, 35}, 0},
    };
    for (const auto& c : cases) {
        presses = 0;
        Click(gui, c.windowPixel.x, c.windowPixel.y);
        EXPECT_EQ(presses, c.presses) << c.what;
    }
}

TEST_F(GuiDrawingTest, LaterWidgetsAreDrawnOverEarlierOnes) {
    const auto cover = ImageButton::create();
    // The cover spans x 30 to 70 and the fixture's button 10 to 50, so they share 30 to 50. Pixel
    // 20 shows the red button alone, and pixel 40 shows which of the two was drawn last.
    cover->setPosition(30.f, 20.f);
    cover->setSize(40.f, 30.f);
    cover->setTexture(SolidTexture(kTextureSize, kTextureSize, sf::Color::Blue));
    cover->setBorderColor(sf::Color::Transparent);
    gui.add(cover);
    window.clear(sf::Color::Black);

    gui.draw();

    const sf::Image image = Snapshot(window);
    EXPECT_EQ(image.getPixel(20, 35), sf::Color::Red);
    EXPECT_EQ(image.getPixel(40, 35), sf::Color::Blue);
}

TEST_F(GuiDrawingTest, AfterRemovingAllWidgetsNothingIsDrawn) {
    gui.removeAllWidgets();
    window.clear(sf::Color::Black);

    gui.draw();

    EXPECT_EQ(Snapshot(window).getPixel(30, 35), sf::Color::Black);
}

}  // namespace

TEST(GuiEvents, AWidgetRemovedFromInsideItsHandlerGoesAloneAndNoOtherSeesTheRestOfThatEvent) {
    Gui gui;
    const auto before = std::make_shared<RecordingWidget>();
    const auto after = std::make_shared<RecordingWidget>();
    // Declared before the handler is made because the handler captures this variable by reference
    // and reads it only when pressed, by which time it holds the button.
    std::shared_ptr<ImageButton> button;
    int presses = 0;
    button = ButtonAt(0.f, 0.f, [&] {
        ++presses;
        // Here one widget leaves while its neighbours stay, so the widgets after it move up a
        // place in the list in the middle of the event.
        gui.remove(button);
    });
    gui.add(before);
    gui.add(button);
    gui.add(after);

    Click(gui, 10, 10);
    Click(gui, 10, 10);

    EXPECT_EQ(presses, 1);
    ASSERT_EQ(gui.getWidgets().size(), 2u);
    EXPECT_EQ(gui.getWidgets()[0].second, before);
    EXPECT_EQ(gui.getWidgets()[1].second, after);
    // From the first click this widget gets only the press, since the release ended at the button.
    // The second click finds the button gone and brings both of its events, which makes three.
    EXPECT_EQ(after->received, (std::vector<sf::Event::EventType>{sf::Event::MouseButtonPressed,
                                                                   sf::Event::MouseButtonPressed,
                                                                   sf::Event::MouseButtonReleased}))
        << "the release that removed the button went no further; the next click reached it";

    gui.remove(button);
    gui.remove(nullptr);
    EXPECT_EQ(gui.getWidgets().size(), 2u) << "removing what is not there changes nothing";
}

namespace {

// Three buttons in an L and a lone one far right and a little lower:
//   a b      d
//   c
struct FocusLayout {
    // Fills the Gui and a map from button to letter. The handlers capture this, so a layout must
    // stay where it was built and not be copied or moved.
    FocusLayout() {
        for (const auto& [name, x, y] : {std::tuple<char, float, float>{'a', 0.f, 0.f},
                                         {'b', 100.f, 0.f},
                                         {'c', 0.f, 100.f},
                                         {'d', 600.f, 60.f}}) {
            // The name is copied into a capture of its own because C++17 does not let a lambda
            // capture a structured binding directly. The copy also has to outlive the loop, as the
            // handler runs much later.
            auto button = ButtonAt(x, y, [this, name = name] { pressed.push_back(name); });
            names[button.get()] = name;
            gui.add(button);
        }
    }
    char FocusedName() const {
        Pressable* focused = gui.Focused();
        // The map's at() throws for an unknown pointer, so a focus on something outside the layout
        // fails the test instead of passing as a letter.
        return focused ? names.at(focused) : '-';
    }

    Gui gui;
    std::map<const Pressable*, char> names;
    std::vector<char> pressed;
};

TEST(GuiFocus, TheFirstMoveFocusesTheFirstButtonAndLaterMovesGoToTheNearestButtonThatWay) {
    struct Case {
        char from;
        sf::Vector2f direction;
        char to;
    };
    const sf::Vector2f right(1.f, 0.f), left(-1.f, 0.f), up(0.f, -1.f), down(0.f, 1.f);
    // The cases cover more than straight neighbours. From b, right reaches d although d is 60
    // lower. From c, right goes to b, 100 across and 100 up, and not to d, 600 across. Where no
    // button lies that way the focus stays put and does not wrap round.
    for (const Case& c : {Case{'a', right, 'b'}, Case{'b', left, 'a'}, Case{'a', down, 'c'}, Case{'c', up, 'a'},
                          Case{'b', right, 'd'}, Case{'d', left, 'b'}, Case{'c', right, 'b'},
                          Case{'a', left, 'a'}, Case{'a', up, 'a'}, Case{'c', down, 'c'}, Case{'d', right, 'd'}}) {
        SCOPED_TRACE(testing::Message() << c.from << " (" << c.direction.x << ", " << c.direction.y << ")");
        FocusLayout layout;
        // The direction does not matter for this first move: down would lead from a to c, yet the
        // focus is expected on a.
        layout.gui.MoveFocus(down);
        ASSERT_EQ(layout.FocusedName(), 'a') << "the first move only focuses the first button";
        // Walk to the starting button along the layout.
        const std::map<char, std::vector<sf::Vector2f>> paths = {
            {'a', {}}, {'b', {right}}, {'c', {down}}, {'d', {right, right}}};
        for (const sf::Vector2f step : paths.at(c.from)) {
            layout.gui.MoveFocus(step);
        }
        // The walk uses the very moves under test, so the starting point is checked first. A fault
        // on the way then shows up here and not as a wrong result of the case itself.
        ASSERT_EQ(layout.FocusedName(), c.from);
        layout.gui.MoveFocus(c.direction);
        EXPECT_EQ(layout.FocusedName(), c.to);
    }
}

TEST(GuiFocus, OnlyTheFocusedButtonIsMarkedAndSouthPressesIt) {
    FocusLayout layout;
    layout.gui.PressFocused();
    EXPECT_TRUE(layout.pressed.empty()) << "nothing focused";
    layout.gui.MoveFocus({0.f, 1.f});
    layout.gui.MoveFocus({1.f, 0.f});
    layout.gui.PressFocused();
    EXPECT_EQ(layout.pressed, std::vector<char>{'b'});
    int marked = 0;
    for (const auto& [widget, name] : layout.names) {
        // The cast is valid because FocusLayout puts only ImageButtons into the map. The button's
        // own mark is read here, apart from what the Gui reports as focused.
        if (static_cast<const ImageButton*>(widget)->Focused()) {
            ++marked;
            EXPECT_EQ(name, 'b');
        }
    }
    EXPECT_EQ(marked, 1) << "the focus left a";
}

TEST(GuiFocus, LabelsTakeNoFocusAndAFocusedButtonTakenDownIsForgotten) {
    Gui gui;
    gui.add(std::make_shared<TextButton>(sf::Vector2f(0.f, 0.f), sf::Vector2f(50.f, 50.f), "label"));
    gui.MoveFocus({1.f, 0.f});
    EXPECT_EQ(gui.Focused(), nullptr) << "a label cannot be pressed";
    int presses = 0;
    gui.add(ButtonAt(100.f, 0.f, [&] { ++presses; }));
    // The label was added first, yet this move must pass over it and settle on the button that has
    // a handler.
    gui.MoveFocus({1.f, 0.f});
    ASSERT_NE(gui.Focused(), nullptr);
    gui.removeAllWidgets();
    EXPECT_EQ(gui.Focused(), nullptr);
    // The counting handler belongs to a button that has been taken down, so a press now must find
    // nothing to run.
    gui.PressFocused();
    EXPECT_EQ(presses, 0);
    gui.add(ButtonAt(100.f, 0.f, [&] { ++presses; }));
    // Adding a button does not focus it. It takes another MoveFocus to do that.
    EXPECT_EQ(gui.Focused(), nullptr) << "a new screen starts without focus";
}

// The same lifetime rule as for a mouse click, but reached through PressFocused, which does not go
// through handleEvent in this test and so has to keep the button alive on its own account.
TEST(GuiFocus, APressThatTakesEveryWidgetDownKeepsThePressedButtonAliveUntilItReturns) {
    Gui gui;
    std::weak_ptr<ImageButton> pressedButton;
    bool aliveInHandler = false;
    auto button = ButtonAt(0.f, 0.f, [&] {
        gui.removeAllWidgets();
        aliveInHandler = !pressedButton.expired();
    });
    pressedButton = button;
    gui.add(std::move(button));
    gui.MoveFocus({1.f, 0.f});
    gui.PressFocused();
    EXPECT_TRUE(aliveInHandler);
    EXPECT_TRUE(pressedButton.expired());
}

}  // namespace

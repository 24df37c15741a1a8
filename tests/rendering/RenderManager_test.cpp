/*
 * Tests the list of render components and the frame drawn from it: the order kept on adding, the
 * skipping of components whose owner is inactive, and the picture and draw count of the batched
 * path. Reference pictures come from DrawWorldOneCallEach, reference orders from a plain walk over
 * renderComponents or from written-out lists, compared with a Journal in which a DrawRecorder
 * notes its label when drawn. The manager is reached through a singleton, so a test that compares
 * the whole list needs it to be empty at the start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "gameplay/Deflector.h"
#include "gameplay/HitBurst.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "rendering/LayerComponent.h"
#include "rendering/PlayerColours.h"
#include "rendering/RenderManager.h"
#include "rendering/SpriteComponent.h"
#include "support/ArenaPlay.h"
#include "support/Canvas.h"
#include "support/CapturedLog.h"
#include "support/GlDrawCount.h"
#include "support/OneCallDrawing.h"
#include "support/ProcessDisplay.h"
#include "support/RecordingComponents.h"
#include "support/ReleaseProbe.h"
#include "support/TestGame.h"

namespace {

struct OrderCase {
    const char* name;
    std::vector<int> layersAdded;
    std::vector<int> layersListed;
};

const std::vector<OrderCase> kOrderCases = {
    {"MixedLayersComeOutAscending", {5, 1, 3}, {1, 3, 5}},
    {"NegativeLayersComeBeforeLayerZero", {0, -3, 2, -10}, {-10, -3, 0, 2}},
    {"AscendingStaysAsItIs", {-1, 0, 4}, {-1, 0, 4}},
    {"DescendingIsReversed", {9, 4, -4}, {-4, 4, 9}},
    {"EqualLayersStillSortAmongTheOthers", {2, 1, 2, 0, 2}, {0, 1, 2, 2, 2}},
};

void PrintTo(const OrderCase& order, std::ostream* out) {
    *out << order.name;
}

class RenderManagerOrder : public testing::TestWithParam<OrderCase> {};

std::shared_ptr<GameObject> MakeOwner(bool active) {
    auto owner = std::make_shared<GameObject>("Player", ObjectTag::Level | ObjectTag::Player);
    owner->active = active;
    return owner;
}

std::vector<int> ListedLayers() {
    std::vector<int> layers;
    for (const auto& component : RenderManager::Instance()->renderComponents) {
        layers.push_back(component->layer);
    }
    return layers;
}

// A sprite component on `layer` whose sprite covers width x height from `topLeft`.
std::shared_ptr<SpriteComponent> PlacedSprite(int layer, const sf::Texture& texture, sf::Vector2f topLeft) {
    // The position goes to the owner, not to the sprite; Update brings the sprite in line with it,
    // so it has to run before drawing and again after the owner moves.
    const auto owner = std::make_shared<GameObject>("Player", ObjectTag::Level | ObjectTag::Player, topLeft);
    owner->active = true;
    auto component = std::make_shared<SpriteComponent>(layer, owner);
    component->SetSprite(std::make_shared<sf::Sprite>(texture));
    component->Update(0.f);
    return component;
}

// A tile layer whose owner is moved and turned away from the tiles.
std::shared_ptr<LayerComponent> TileLayer(int layer, const sf::Texture& texture,
                                          const std::vector<sf::Vector2f>& tilePositions) {
    // At (500, 500) and turned by 45 degrees, so tiles that followed their owner would miss the
    // 120 x 40 canvases used below.
    const auto owner = std::make_shared<GameObject>("Background", ObjectTag::Level | ObjectTag::Background,
                                                    sf::Vector2f(500.f, 500.f));
    owner->setRotation(45.f);
    owner->active = true;
    auto component = std::make_shared<LayerComponent>(layer, owner);
    for (const sf::Vector2f& position : tilePositions) {
        component->tileSprites.push_back(SpriteAt(texture, position));
    }
    return component;
}

// The world in a few draws, and the HUD's two fills and a time and a mark for each player.
const std::size_t kMostDrawsPerFrame = 20;
// Play as it is shipped, without outlines, with every burst and ring showing.
const std::size_t kMostDrawsInPlay = 16;

// One state of the arena to draw. `mostDraws` bounds both the manager's own draw and the whole
// frame with the GUI. The outlined cases share one limit from no bullets to the whole pool, so a
// draw per bullet would break it.
struct ArenaCase {
    const char* name;
    int bullets;
    bool outlines;
    bool burstsAndRings;
    std::size_t mostDraws;
};

const std::vector<ArenaCase> kArenaCases = {
    {"NoBulletsWithOutlines", 0, true, false, kMostDrawsPerFrame},
    {"FiveHundredBulletsWithOutlines", 500, true, false, kMostDrawsPerFrame},
    {"FiveHundredBulletsWithoutOutlines", 500, false, false, kMostDrawsPerFrame},
    {"TheWholePoolWithOutlines", ArenaPlay::kPoolSize, true, false, kMostDrawsPerFrame},
    {"TheWholePoolWithFourBurstsAndFourRings", ArenaPlay::kPoolSize, false, true, kMostDrawsInPlay},
    {"FourBurstsAndFourRingsWithOutlines", 0, true, true, kMostDrawsPerFrame},
};

void PrintTo(const ArenaCase& arena, std::ostream* out) {
    *out << arena.name;
}

class RenderManagerArena : public testing::TestWithParam<ArenaCase> {};

const unsigned int kArenaWidth = 1920;
const unsigned int kArenaHeight = 1080;
const int kFramesInFlight = 20;
// Players turned so that their sprites' corners fall between pixels.
const float kPlayerTurn = 37.f;

struct PictureDifference {
    int pixels = 0;
    std::string first;
};

// Four bursts crossing one another at different ages, the youngest with its
// sparks still over its ring, and every player's deflect ring open.
void ShowBurstsAndRings() {
    const float kAges[] = {0.f, 0.02f, 0.15f, 0.3f};
    const sf::Vector2f kFirstCentre(600.5f, 500.25f);
    const sf::Vector2f kApart(31.f, 13.f);
    std::size_t started = 0;
    for (const auto& object : GameObjectManager::Instance()->gameObjects) {
        if (const auto burst = object->GetComponent<HitBurst>(); burst && started < std::size(kAges)) {
            // The centres step by (31, 13), giving (600.5, 500.25), (631.5, 513.25), (662.5,
            // 526.25) and (693.5, 539.25), and each burst takes the colour of another player.
            burst->Start(kFirstCentre + kApart * static_cast<float>(started), PlayerColour(static_cast<int>(started)));
            // The age is set after Start to put each burst at its own point in its course, and
            // only then does the increment move on to the next one.
            burst->age = kAges[started++];
        }
    }
    // An ASSERT ends only this helper; the failure is recorded, but the calling test goes on to
    // draw.
    ASSERT_EQ(started, std::size(kAges));
    for (const auto& player : GameObjectManager::Instance()->GetPlayers()) {
        const auto deflector = player->GetComponent<Deflector>();
        ASSERT_NE(deflector, nullptr);
        // Open reports whether it succeeded, so whatever the played frames left in the deflector
        // is cleared first; the short Update then takes the ring a little way into its time.
        deflector->Clear();
        ASSERT_TRUE(deflector->Open());
        deflector->Update(0.05f);
        ASSERT_TRUE(deflector->RingShown());
    }
}

// `seen` must be at least as large as `expected`, whose size sets the loops, because
// sf::Image::getPixel does not check its coordinates. The count goes up only at a differing pixel,
// and `first` is filled while it is still zero, so it names the topmost difference, leftmost in
// its row.
PictureDifference Compare(const sf::Image& seen, const sf::Image& expected) {
    PictureDifference difference;
    for (unsigned int y = 0; y < expected.getSize().y; ++y) {
        for (unsigned int x = 0; x < expected.getSize().x; ++x) {
            if (seen.getPixel(x, y) != expected.getPixel(x, y) && difference.pixels++ == 0) {
                difference.first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        }
    }
    return difference;
}

// Only exact matches count; a pixel whose colour was changed by blending does not.
int CountColour(const sf::Image& image, sf::Color colour) {
    int count = 0;
    for (unsigned int y = 0; y < image.getSize().y; ++y) {
        for (unsigned int x = 0; x < image.getSize().x; ++x) {
            count += image.getPixel(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

}  // namespace

TEST_P(RenderManagerArena, BatchedDrawingShowsTheSamePictureAsOneDrawPerSpriteInAFewDraws) {
    UsePrivateDisplay();
    ArenaPlay arena;
    std::string error;
    ASSERT_TRUE(arena.Start(error)) << error;
    arena.Restart(GetParam().bullets);
    float turn = kPlayerTurn;
    // The first player is turned by 37 degrees, the second by 74, the third by 111, so their
    // sprites are not turned alike.
    for (const auto& player : GameObjectManager::Instance()->GetPlayers()) {
        player->setRotation(turn);
        turn += kPlayerTurn;
    }
    for (int frame = 0; frame < kFramesInFlight; ++frame) {
        arena.Update();
    }
    // This comes after the last update, since another one would age the bursts past the values set
    // by hand.
    if (GetParam().burstsAndRings) {
        ShowBurstsAndRings();
    }
    RenderManager* manager = RenderManager::Instance();
    // The reference picture has to follow this flag too, as the last check of the test shows, so
    // it is set before either picture is drawn.
    manager->drawDebug = GetParam().outlines;

    Canvas batched(kArenaWidth, kArenaHeight, sf::Color::Black);
    const std::size_t drawsBefore = GlDrawCalls();
    manager->Draw(batched.target());
    const std::size_t draws = GlDrawCalls() - drawsBefore;
    Canvas oneByOne(kArenaWidth, kArenaHeight, sf::Color::Black);
    DrawWorldOneCallEach(oneByOne.target());

    const sf::Image expected = oneByOne.Snapshot();
    const PictureDifference difference = Compare(batched.Snapshot(), expected);
    EXPECT_EQ(difference.pixels, 0) << "first at " << difference.first;
    // Guards the upper limit: a counter that never moved would pass it.
    EXPECT_GT(draws, 0u);
    EXPECT_LE(draws, GetParam().mostDraws);
    const std::size_t frameDrawsBefore = GlDrawCalls();
    arena.game().Draw();
    EXPECT_LE(GlDrawCalls() - frameDrawsBefore, GetParam().mostDraws) << "the whole frame, GUI and all";
    // The players' outlines are there exactly when outlines are drawn.
    EXPECT_EQ(CountColour(expected, sf::Color::Green) > 0, GetParam().outlines);
}

INSTANTIATE_TEST_SUITE_P(RenderManager, RenderManagerArena, testing::ValuesIn(kArenaCases),
                         [](const testing::TestParamInfo<ArenaCase>& info) { return info.param.name; });

TEST_P(RenderManagerOrder, KeepsComponentsInAscendingLayerOrderAfterEveryAdd) {
    const auto owner = MakeOwner(true);
    for (const int layer : GetParam().layersAdded) {
        RenderManager::Instance()->Add(std::make_shared<LayerComponent>(layer, owner));
        const std::vector<int> layers = ListedLayers();
        // Checked after each add and not just at the end, so an add that leaves the list unsorted
        // for a later one to repair is caught.
        EXPECT_TRUE(std::is_sorted(layers.begin(), layers.end()));
    }
    EXPECT_EQ(ListedLayers(), GetParam().layersListed);
}

INSTANTIATE_TEST_SUITE_P(RenderManager, RenderManagerOrder, testing::ValuesIn(kOrderCases),
                         [](const testing::TestParamInfo<OrderCase>& info) { return info.param.name; });

TEST(RenderManager, StartsWithDebugOutlinesOnAndLogsConstructedOnce) {
    // Capturing starts before the first call to Instance, as the message is written while the
    // manager is constructed; the second call must find it already there and log nothing.
    const CapturedLog log;

    RenderManager* manager = RenderManager::Instance();
    RenderManager::Instance();

    EXPECT_TRUE(manager->drawDebug);
    EXPECT_TRUE(manager->renderComponents.empty());
    EXPECT_TRUE(manager->debugBodies.empty());
    EXPECT_EQ(log.Count(std::string(CapturedLog::kStamp) + "[INFO][RenderManager]Constructed"), 1);
}

TEST(RenderManager, TheFrameLoopDrawsActiveOwnersComponentsByLayerAndSkipsInactiveOnes) {
    UsePrivateDisplay();
    TestGame frameLoop;
    frameLoop.OpenWindow();
    const auto journal = std::make_shared<Journal>();
    const auto active = MakeOwner(true);
    const auto inactive = MakeOwner(false);
    RenderManager* manager = RenderManager::Instance();
    manager->Add(std::make_shared<DrawRecorder>(5, active, "5", journal));
    manager->Add(std::make_shared<DrawRecorder>(1, active, "1", journal));
    manager->Add(std::make_shared<DrawRecorder>(2, inactive, "2", journal));
    manager->Add(std::make_shared<DrawRecorder>(3, active, "3", journal));
    manager->Add(std::make_shared<DrawRecorder>(-4, active, "-4", journal));

    frameLoop.game.Draw();
    // The second frame swaps the two owners, so the journal, which is not cleared in between, ends
    // with "2" alone after the four labels of the first frame.
    inactive->active = true;
    active->active = false;
    frameLoop.game.Draw();

    EXPECT_EQ(journal->entries, (std::vector<std::string>{"-4", "1", "3", "5", "2"}));
}

TEST(RenderManager, DrawnInListOrderHigherLayersCoverLowerOnesAndTilesKeepTheirPlaces) {
    UsePrivateDisplay();
    const auto white = SolidTexture(20, 20, sf::Color::White);
    const auto red = SolidTexture(60, 40, sf::Color::Red);
    const auto green = SolidTexture(60, 40, sf::Color::Green);
    const auto blue = SolidTexture(60, 40, sf::Color::Blue);
    const auto yellow = SolidTexture(10, 10, sf::Color::Yellow);
    RenderManager* manager = RenderManager::Instance();
    manager->Add(PlacedSprite(5, *blue, {50.f, 0.f}));
    manager->Add(TileLayer(10, *yellow, {{60.f, 10.f}}));
    manager->Add(PlacedSprite(1, *red, {10.f, 0.f}));
    manager->Add(PlacedSprite(3, *green, {30.f, 0.f}));
    manager->Add(TileLayer(-1, *white, {{0.f, 0.f}, {100.f, 20.f}}));

    Canvas canvas(120, 40, sf::Color::Black);
    // Each component is drawn by its own Draw in list order, without going through the manager's
    // Draw, so this covers the sorting and the components themselves.
    for (const auto& component : manager->renderComponents) {
        component->Draw(canvas.target());
    }

    // Across, red covers 10 to 69, green 30 to 89 and blue 50 to 109, so at x = 60 all three
    // overlap and the highest layer must show.
    ExpectPixels(canvas, {
        {"background tile left uncovered", 5, 5, sf::Color::White},
        {"layer 1 over the background tile", 15, 5, sf::Color::Red},
        {"layer 3 over layer 1", 40, 5, sf::Color::Green},
        {"layer 5 over layers 1 and 3", 60, 5, sf::Color::Blue},
        {"foreground tile over layer 5", 65, 15, sf::Color::Yellow},
        {"layer 5 over the second background tile", 105, 30, sf::Color::Blue},
        {"second background tile beyond layer 5", 115, 30, sf::Color::White},
        {"nothing drawn", 115, 5, sf::Color::Black},
    });
}

// The floor's layers are kept as a picture: one turned off and on again, and
// a still layer over a moving sprite, must still show as drawn one by one.
TEST(RenderManager, StillLayersShowAsDrawnOneByOneWhenOneIsTurnedOnAndWhenOneLiesOverASprite) {
    UsePrivateDisplay();
    const auto white = SolidTexture(20, 20, sf::Color::White);
    const auto red = SolidTexture(60, 40, sf::Color::Red);
    const auto yellow = SolidTexture(10, 10, sf::Color::Yellow);
    const auto cyan = SolidTexture(30, 30, sf::Color::Cyan);
    RenderManager* manager = RenderManager::Instance();
    // Cyan covers 82 to 111 across. The red sprite moves 3 to the right in each of the three
    // rounds and ends at 19 to 78, so it never reaches the cyan tile, and cyan shows exactly when
    // this layer is on.
    const auto hidden = TileLayer(-2, *cyan, {{82.f, 2.f}});
    hidden->owner->active = false;
    manager->Add(hidden);
    manager->Add(TileLayer(-1, *white, {{0.f, 0.f}, {100.f, 20.f}}));
    const auto sprite = PlacedSprite(1, *red, {10.f, 0.f});
    manager->Add(sprite);
    manager->Add(TileLayer(10, *yellow, {{60.f, 10.f}}));

    for (const bool hiddenShown : {false, true, false}) {
        SCOPED_TRACE(hiddenShown ? "the hidden layer shown" : "the hidden layer off");
        hidden->owner->active = hiddenShown;
        sprite->owner->move(3.f, 1.f);
        sprite->Update(0.f);
        // Blue here against black in the reference: the pictures can be equal only if the
        // manager's draw leaves nothing of what was on the target before.
        Canvas batched(120, 40, sf::Color::Blue);
        manager->Draw(batched.target());
        Canvas oneByOne(120, 40, sf::Color::Black);
        DrawWorldOneCallEach(oneByOne.target());
        const sf::Image expected = oneByOne.Snapshot();
        EXPECT_EQ(Compare(batched.Snapshot(), expected).pixels, 0);
        EXPECT_EQ(CountColour(expected, sf::Color::Cyan) > 0, hiddenShown);
    }
}

namespace {

// A component that is no DrawRecorder gets a text of its own, so it shows up in a failed
// comparison and nothing is read through a null pointer.
std::string LabelOf(const RenderComponent& component) {
    const auto* recorder = dynamic_cast<const DrawRecorder*>(&component);
    return recorder ? recorder->label : "not a recorder";
}

// What a walk over every listed component draws: the labels of those whose
// owner is on, in list order.
std::vector<std::string> DrawnByEveryPlace() {
    std::vector<std::string> labels;
    for (const auto& component : RenderManager::Instance()->renderComponents) {
        if (component->owner->active) {
            labels.push_back(LabelOf(*component));
        }
    }
    return labels;
}

// Switches another owner on as it is drawn.
class SwitchingRecorder : public DrawRecorder {
public:
    SwitchingRecorder(int layer, std::shared_ptr<GameObject> owner, std::string label,
                      std::shared_ptr<Journal> journal, std::shared_ptr<GameObject> switched)
        : DrawRecorder(layer, std::move(owner), std::move(label), std::move(journal)),
          switched(std::move(switched)) {}

    void Draw(sf::RenderTarget& target) override {
        // Drawing first puts its own label in the journal before the switch takes effect. Nothing
        // here switches the other owner off again.
        DrawRecorder::Draw(target);
        switched->active = true;
    }

    std::shared_ptr<GameObject> switched;
};

// 150 owners span three words of places; the places named lie on both sides
// of each word's edge.
const int kOwners = 150;

// The parts are applied in the order switches, second component, removal, and -1 means the step
// leaves that part out.
struct SwitchStep {
    const char* what;
    // (owner, on) in turn before the frame.
    std::vector<std::pair<int, bool>> switches;
    // An owner given a second component, on layer -1 (before every other), before the frame.
    int secondComponentOf = -1;
    // An owner whose components all leave the list before the frame.
    int removed = -1;
};

// The steps build on one another, as nothing is reset between them: owner 71 is off when it gets
// its second component and is switched on one step later.
const std::vector<SwitchStep> kSwitchSteps = {
    {"the first frame, every other owner on", {}},
    {"idle owners on at each word's edges", {{1, true}, {63, true}, {65, true}, {127, true}, {129, true}, {149, true}}},
    {"owners off at each word's edges", {{0, false}, {62, false}, {64, false}, {126, false}, {128, false}, {148, false}}},
    {"off and on again before a frame", {{2, false}, {66, false}, {2, true}, {66, true}}},
    {"on and off again before a frame", {{3, true}, {5, true}, {3, false}, {5, false}}},
    {"a second component, before the others, for an owner that is off", {}, 71},
    {"that owner switched on shows both", {{71, true}}},
    {"an owner leaves the list, shifting every place after it", {}, -1, 10},
    {"owners after the shift switched on", {{99, true}, {101, true}, {103, true}}},
    {"the owner with two components off and on", {{71, false}, {71, true}}},
    {"two components' owner off", {{71, false}}},
};

}  // namespace

// The walk reads only the places whose owners were switched on since it
// last found them off: whatever is switched, each frame draws exactly what a
// walk over every place draws, in the list's order.
TEST(RenderManager, EachFrameDrawsTheOwnersThatAreOnInTheirPlacesHoweverTheyWereSwitched) {
    UsePrivateDisplay();
    const auto journal = std::make_shared<Journal>();
    RenderManager* manager = RenderManager::Instance();
    std::vector<std::shared_ptr<GameObject>> owners;
    for (int i = 0; i < kOwners; ++i) {
        owners.push_back(MakeOwner(i % 2 == 0));
        // Layers out of the owners' order, so the places are not the owners' numbers.
        const int layer = (i * 37) % kOwners;
        // 37 and 150 share no factor, so each owner gets a layer of its own from 0 to 149; owner
        // 5, for example, gets 185 % 150 = 35.
        manager->Add(std::make_shared<DrawRecorder>(layer, owners.back(), std::to_string(i), journal));
    }
    Canvas canvas(8, 8, sf::Color::Black);
    std::size_t framesDrawingSecond = 0;
    for (const SwitchStep& step : kSwitchSteps) {
        SCOPED_TRACE(step.what);
        // Taken in turn, so a step that switches an owner off and on again leaves it on when the
        // frame is drawn.
        for (const auto& [owner, on] : step.switches) {
            owners[static_cast<std::size_t>(owner)]->active = on;
        }
        if (step.secondComponentOf >= 0) {
            const auto owner = owners[static_cast<std::size_t>(step.secondComponentOf)];
            // Layer -1 lies before layers 0 to 149, so this insertion moves every component
            // already listed one place on.
            manager->Add(std::make_shared<DrawRecorder>(-1, owner, "second", journal));
        }
        if (step.removed >= 0) {
            // The vector still holds the removed owner, so later steps can use the owners' numbers
            // unchanged.
            manager->Remove({owners[static_cast<std::size_t>(step.removed)].get()});
        }
        // Worked out from the owners' flags before the draw, so it owes nothing to what the
        // manager remembers about them.
        const std::vector<std::string> expected = DrawnByEveryPlace();

        journal->entries.clear();
        manager->Draw(canvas.target());

        EXPECT_EQ(journal->entries, expected);
        framesDrawingSecond += std::count(expected.begin(), expected.end(), "second") > 0 ? 1 : 0;
    }
    // These are the frames from the step that switches owner 71 on up to the one that switches it
    // off and on again.
    EXPECT_EQ(framesDrawingSecond, 4u) << "the second component is drawn only while its owner is on";
}

// Switched on by a component drawn before it, a component is drawn in the
// same frame, as a walk over every place finds it on; one before the switch
// waits for the next frame.
TEST(RenderManager, AnOwnerSwitchedOnWhileTheFrameIsDrawnShowsInThatFrameOnlyWhenItComesLater) {
    UsePrivateDisplay();
    const auto journal = std::make_shared<Journal>();
    RenderManager* manager = RenderManager::Instance();
    const auto earlier = MakeOwner(false);
    const auto later = MakeOwner(false);
    const auto next = MakeOwner(false);
    const auto farLater = MakeOwner(false);
    const auto filler = MakeOwner(false);
    // Idle components placed so that the switches go to the next word of
    // places, within one word, two words on, and back to the first place.
    for (int i = 0; i < 62; ++i) {
        // `filler` stays off throughout, so these take up places but must not show in the journal.
        manager->Add(std::make_shared<DrawRecorder>(2, filler, "filler", journal));
    }
    for (int i = 0; i < 70; ++i) {
        manager->Add(std::make_shared<DrawRecorder>(100, filler, "filler", journal));
    }
    manager->Add(std::make_shared<DrawRecorder>(1, earlier, "earlier", journal));
    // On the same layer as the 62 idle ones but added after them, so it comes last among them, at
    // place 63.
    manager->Add(std::make_shared<SwitchingRecorder>(2, MakeOwner(true), "switch", journal, later));
    manager->Add(std::make_shared<SwitchingRecorder>(3, later, "later", journal, next));
    manager->Add(std::make_shared<SwitchingRecorder>(4, next, "next", journal, farLater));
    manager->Add(std::make_shared<SwitchingRecorder>(200, farLater, "far later", journal, earlier));
    // Gives the list's size when no label matches, so a missing recorder fails the checks below.
    const auto placeOf = [manager](const std::string& label) {
        const auto& listed = manager->renderComponents;
        return std::find_if(listed.begin(), listed.end(),
                            [&](const auto& component) { return LabelOf(*component) == label; }) -
               listed.begin();
    };
    ASSERT_EQ(placeOf("earlier"), 0);
    ASSERT_EQ(placeOf("switch"), 63);
    ASSERT_EQ(placeOf("later"), 64);
    ASSERT_EQ(placeOf("next"), 65);
    ASSERT_EQ(placeOf("far later"), 136);
    Canvas canvas(8, 8, sf::Color::Black);

    manager->Draw(canvas.target());
    // One draw sets off the next down the list; "far later" switches on the owner at place 0,
    // which the walk has already passed.
    EXPECT_EQ(journal->entries, (std::vector<std::string>{"switch", "later", "next", "far later"}));

    journal->entries.clear();
    manager->Draw(canvas.target());
    EXPECT_EQ(journal->entries, (std::vector<std::string>{"earlier", "switch", "later", "next", "far later"}));
}

// An object reached only through its drawn component must still be freed
// with all its components when the draw list goes.
TEST(RenderManagerDeathTest, TheOwnerOfADrawnComponentIsFreedWithItsComponentsAtExit) {
    // The block runs in a child process, where std::exit has static objects destroyed, and the
    // text is matched against what that process writes to stderr. The object and its layer refer
    // to each other, so the end of the draw list has to free both.
    EXPECT_EXIT(
        {
            const auto object = ProbedObject("Background", ObjectTag::Level | ObjectTag::Background);
            const auto layer = std::make_shared<LayerComponent>(0, object);
            object->AddComponent(layer);
            RenderManager::Instance()->Add(layer);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "released Background");
}

/*
 * Checks the GamePads singleton against virtual controllers that the test plugs in, moves, presses
 * and pulls out. What happens to a pad shows after the next Update, which refreshes the changes,
 * the states and the presses and calls the press callback. As the singleton outlives each test,
 * the fixture opens it before and clears and closes it after, so that no pad or callback reaches
 * the next test.
 */
#include "input/GamePads.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "support/VirtualPad.h"

namespace {

using Press = std::pair<int, PadButton>;

class GamePadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pads->Open());
        // The callback holds the fixture's this pointer, so it must be gone before the fixture is.
        // TearDown sees to that with ClearCallbacks; otherwise a press in a later test would write
        // to a destroyed vector.
        pads->RegisterPress([this](int pad, PadButton button) { presses.emplace_back(pad, button); });
    }
    void TearDown() override {
        plugged.clear();
        pads->ClearCallbacks();
        pads->Close();
    }

    // The reference stays good while more pads are plugged in: the vector holds pointers, and
    // growing moves those, not the pads. It ends when plugged is cleared.
    VirtualPad& PlugIn() {
        plugged.push_back(std::make_unique<VirtualPad>());
        EXPECT_TRUE(plugged.back()->Plugged());
        return *plugged.back();
    }
    // One update's presses.
    std::vector<Press> Update() {
        // Some tests call pads->Update directly, and presses from those updates would otherwise be
        // counted here too.
        presses.clear();
        pads->Update();
        return presses;
    }

    GamePads* pads = GamePads::Instance();
    std::vector<std::unique_ptr<VirtualPad>> plugged;
    std::vector<Press> presses;
};

// Order matters as well as content. The sizes are compared first, so the loop can index both
// lists.
bool SameChanges(const std::vector<GamePads::Change>& seen, const std::vector<std::pair<int, bool>>& expected) {
    if (seen.size() != expected.size()) {
        return false;
    }
    for (std::size_t i = 0; i < seen.size(); ++i) {
        if (seen[i].pad != expected[i].first || seen[i].connected != expected[i].second) {
            return false;
        }
    }
    return true;
}

TEST_F(GamePadsTest, APadPluggedInIsNoticedAtTheNextUpdateAndOnePulledOutAtTheOneAfter) {
    pads->Update();
    EXPECT_TRUE(pads->Changes().empty());
    EXPECT_FALSE(pads->Connected(0));

    VirtualPad& pad = PlugIn();
    pads->Update();
    EXPECT_TRUE(SameChanges(pads->Changes(), {{0, true}}));
    EXPECT_TRUE(pads->Connected(0));
    EXPECT_EQ(pads->Name(0), "Test pad");
    pads->Update();
    EXPECT_TRUE(pads->Changes().empty()) << "told once";

    // The stick is pushed over and read once before the pad goes, so the neutral reading at the
    // end is a real change and not just a starting value.
    pad.MoveStick(1.f, 0.f);
    pads->Update();
    pad.PullOut();
    pads->Update();
    EXPECT_TRUE(SameChanges(pads->Changes(), {{0, false}}));
    EXPECT_FALSE(pads->Connected(0));
    EXPECT_EQ(pads->State(0).stick, sf::Vector2f(0.f, 0.f)) << "a pad that is gone reads neutral";
}

TEST_F(GamePadsTest, PadsPresentAtStartAreFoundAtTheFirstUpdate) {
    // SetUp has opened the pads already; closing and opening again gives a new first update.
    pads->Close();
    ASSERT_TRUE(pads->Open());
    // SDL starts with no pads here; these two are there before the first update.
    PlugIn();
    PlugIn();
    pads->Update();
    EXPECT_TRUE(SameChanges(pads->Changes(), {{0, true}, {1, true}}));
}

TEST_F(GamePadsTest, EachPadTakesTheLowestFreePlaceAndAFifthIsIgnored) {
    for (int i = 0; i < 4; ++i) {
        PlugIn();
    }
    pads->Update();
    EXPECT_TRUE(SameChanges(pads->Changes(), {{0, true}, {1, true}, {2, true}, {3, true}}));
    PlugIn();
    pads->Update();
    EXPECT_TRUE(pads->Changes().empty()) << "a fifth";

    plugged[1]->PullOut();
    plugged[3]->PullOut();
    pads->Update();
    EXPECT_TRUE(SameChanges(pads->Changes(), {{1, false}, {3, false}}));
    EXPECT_TRUE(pads->Connected(0));
    EXPECT_TRUE(pads->Connected(2));
    // Places 1 and 3 are both free now, yet one change is expected, at 1: the new pad takes the
    // lower place and the fifth, still plugged in, does not take the other.
    PlugIn();
    pads->Update();
    EXPECT_TRUE(SameChanges(pads->Changes(), {{1, true}})) << "the fifth waited, unopened; the new one came";
}

TEST_F(GamePadsTest, TheStickAndEachButtonReadAsTheyAreOnTheRightPad) {
    PlugIn();
    VirtualPad& second = PlugIn();
    pads->Update();
    second.MoveStick(-1.f, 0.5f);
    const PadButton buttons[] = {PadButton::South, PadButton::East,  PadButton::RightShoulder,
                                 PadButton::Start, PadButton::Back,  PadButton::Up,
                                 PadButton::Down,  PadButton::Left,  PadButton::Right};
    // One button at a time goes down and up again, so in each round no other may read as down. Pad
    // 0 is left alone throughout, and a mix-up of the two pads would show there.
    for (const PadButton button : buttons) {
        SCOPED_TRACE(static_cast<int>(button));
        second.SetButton(button, true);
        EXPECT_EQ(Update(), (std::vector<Press>{{1, button}}));
        EXPECT_TRUE(pads->Pressed(1, button));
        EXPECT_FALSE(pads->Pressed(0, button));
        const PadState state = pads->State(1);
        for (const PadButton other : buttons) {
            EXPECT_EQ(state.IsDown(other), other == button);
        }
        EXPECT_FALSE(pads->State(0).IsDown(button));
        second.SetButton(button, false);
        EXPECT_TRUE(Update().empty());
    }
    EXPECT_FLOAT_EQ(pads->State(1).stick.x, -1.f);
    // SDL gives a stick axis as a 16-bit number, so a half comes back rounded. One step is about
    // 1/32767, or 0.00003, well within the 0.0001 allowed.
    EXPECT_NEAR(pads->State(1).stick.y, 0.5f, 1e-4f);
    EXPECT_EQ(pads->State(0).stick, sf::Vector2f(0.f, 0.f));
}

TEST_F(GamePadsTest, AButtonHeldDownIsOnePressUntilLetGo) {
    VirtualPad& pad = PlugIn();
    pads->Update();
    pad.SetButton(PadButton::South, true);
    EXPECT_EQ(Update(), (std::vector<Press>{{0, PadButton::South}}));
    EXPECT_TRUE(pads->Pressed(0, PadButton::South));
    EXPECT_TRUE(Update().empty());
    EXPECT_FALSE(pads->Pressed(0, PadButton::South)) << "pressed at the update before";
    EXPECT_TRUE(pads->State(0).IsDown(PadButton::South)) << "still held";
    pad.SetButton(PadButton::South, false);
    EXPECT_TRUE(Update().empty());
    pad.SetButton(PadButton::South, true);
    EXPECT_EQ(Update().size(), 1u);
}

TEST_F(GamePadsTest, AButtonHeldAsThePadIsPluggedInCountsFromItsNextPress) {
    VirtualPad& pad = PlugIn();
    // The button goes down before any update has seen the pad, so the pad and its held button turn
    // up together. The hold is passed over until an update sees the button up.
    pad.SetButton(PadButton::Start, true);
    EXPECT_TRUE(Update().empty());
    EXPECT_FALSE(pads->State(0).IsDown(PadButton::Start));
    pad.SetButton(PadButton::Start, false);
    Update();
    pad.SetButton(PadButton::Start, true);
    EXPECT_EQ(Update(), (std::vector<Press>{{0, PadButton::Start}}));
}

TEST_F(GamePadsTest, WithoutTheFocusPadsReadNeutralAndAButtonHeldAsItReturnsCountsFromItsNextPress) {
    VirtualPad& pad = PlugIn();
    pads->Update();
    pad.MoveStick(1.f, 1.f);
    pad.SetButton(PadButton::East, true);
    pads->SetFocused(false);
    EXPECT_TRUE(Update().empty());
    EXPECT_EQ(pads->State(0).stick, sf::Vector2f(0.f, 0.f));
    EXPECT_FALSE(pads->State(0).IsDown(PadButton::East));
    pad.SetButton(PadButton::South, true);
    EXPECT_TRUE(Update().empty()) << "pressed for another window";

    // East and South are both still down here. South alone is let go and pressed again, so it is
    // the one press expected at the end.
    pads->SetFocused(true);
    EXPECT_TRUE(Update().empty()) << "held across the focus change";
    EXPECT_FLOAT_EQ(pads->State(0).stick.x, 1.f) << "the stick is where it is";
    EXPECT_FALSE(pads->State(0).IsDown(PadButton::South));
    pad.SetButton(PadButton::South, false);
    Update();
    pad.SetButton(PadButton::South, true);
    EXPECT_EQ(Update(), (std::vector<Press>{{0, PadButton::South}}));
}

// Started on a thread of their own, the controllers are waited for by
// whichever comes first of Open, Update and Close.
TEST_F(GamePadsTest, ControllersStartedAheadAreWaitedForByTheFirstOpenUpdateOrClose) {
    enum class First { Open, Update, Close };
    const struct {
        const char* name;
        First first;
        bool startedTwice;
    } cases[] = {
        {"opened", First::Open, false},
        {"updated", First::Update, false},
        {"closed", First::Close, false},
        {"started twice, then updated", First::Update, true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // SetUp or the round before has left the pads open, and StartOpening is to be tried on
        // closed ones.
        pads->Close();
        pads->StartOpening();
        if (entry.startedTwice) {
            pads->StartOpening();
        }
        switch (entry.first) {
            case First::Open:
                EXPECT_TRUE(pads->Open());
                break;
            case First::Update:
                pads->Update();
                EXPECT_TRUE(pads->Changes().empty());
                break;
            case First::Close:
                pads->Close();
                EXPECT_TRUE(pads->Open()) << "closed, it opens again";
                break;
        }
        VirtualPad& pad = PlugIn();
        pads->Update();
        EXPECT_TRUE(SameChanges(pads->Changes(), {{0, true}}));
        pad.SetButton(PadButton::South, true);
        EXPECT_EQ(Update(), (std::vector<Press>{{0, PadButton::South}}));
        pads->StartOpening();
        EXPECT_TRUE(pads->Connected(0)) << "starting again while open changes nothing";
        EXPECT_TRUE(pads->Open());
        // The pad is pulled out and an update notices it, so the next round begins with nothing
        // plugged in and place 0 free.
        plugged.clear();
        pads->Update();
    }
}

TEST_F(GamePadsTest, ClosedPadsAreNeitherReadNorNoticed) {
    PlugIn();
    // The pad was plugged in but no update has seen it yet. TearDown closes once more, so closing
    // closed pads is covered too.
    pads->Close();
    pads->Update();
    EXPECT_TRUE(pads->Changes().empty());
    EXPECT_FALSE(pads->Connected(0));
}

}  // namespace

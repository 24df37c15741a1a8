/*
 * Drives InputManager with a scripted keyboard, the window's key events and focus changes, and
 * checks what its callbacks hear, what it logs and what Clear leaves. The usual path is to
 * register keys and callbacks, change the keyboard, call Update, which turns the changes into
 * events, and compare the recorded calls. The tests count on starting with a new InputManager: one
 * expects its construction in the log, others an exact number of watched keys. Callbacks and keys
 * are kept in that one shared object, so the order of registering and updating matters.
 */
#include <gtest/gtest.h>

#include <SFML/Window/Window.hpp>
#include <algorithm>
#include <chrono>
#include <memory>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/Debug.h"
#include "input/InputManager.h"
#include "support/CapturedLog.h"
#include "support/ProcessDisplay.h"
#include "support/ScriptedKeyboard.h"
#include "support/WaitUntil.h"

namespace {

using Key = sf::Keyboard::Key;
using Call = std::pair<KeyEvent, Key>;

// Recording all four means that each update should add exactly one call per watched key, so a
// missing or doubled event shows up as well as a wrong one.
const std::vector<KeyEvent> kAllEvents = {KeyEvent::Pressed, KeyEvent::Released, KeyEvent::Held, KeyEvent::Idle};
const std::chrono::seconds kKeyboardTimeout(60);

// Records every callback call of the given events, in call order.
std::shared_ptr<std::vector<Call>> RecordEvents(InputManager* input, const std::vector<KeyEvent>& events) {
    auto calls = std::make_shared<std::vector<Call>>();
    for (const KeyEvent event : events) {
        input->RegisterAction(event, [calls, event](Key key) { calls->emplace_back(event, key); });
    }
    return calls;
}

struct ScriptCase {
    const char* name;
    // One entry per update, matched by position with events: the key is put in this state just
    // before the update that must give the event.
    std::vector<bool> downAtUpdate;
    std::vector<KeyEvent> events;
};

// The event follows from the state before and now: up then down is Pressed, down and still down is
// Held, down then up is Released, up and still up is Idle. Before the first update the key counts
// as up, so a script that starts with true starts with Pressed.
const std::vector<ScriptCase> kScripts = {
    {"PressedHeldWhileDownReleasedOnceThenIdle",
     {true, true, true, false, false},
     {KeyEvent::Pressed, KeyEvent::Held, KeyEvent::Held, KeyEvent::Released, KeyEvent::Idle}},
    {"NeverPressedIsIdleAtEveryUpdate", {false, false, false}, {KeyEvent::Idle, KeyEvent::Idle, KeyEvent::Idle}},
    {"PressedAgainAfterARelease", {true, false, true}, {KeyEvent::Pressed, KeyEvent::Released, KeyEvent::Pressed}},
};

// GoogleTest finds this by the argument's type, so it has to be in the same namespace as
// ScriptCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const ScriptCase& script, std::ostream* out) {
    *out << script.name;
}

class InputManagerScript : public testing::TestWithParam<ScriptCase> {};

}  // namespace

TEST_P(InputManagerScript, EachUpdateGivesAWatchedKeyOneEventFromItsStateNowAndBefore) {
    InputManager* input = InputManager::Instance();
    // Nothing hands this to the InputManager: while it exists, Update reads it instead of the real
    // keys.
    ScriptedKeyboard keyboard;
    input->RegisterKey(Key::A);
    const auto calls = RecordEvents(input, kAllEvents);

    for (const bool down : GetParam().downAtUpdate) {
        if (down) {
            keyboard.Hold(Key::A);
        } else {
            keyboard.Release(Key::A);
        }
        input->Update();
    }

    std::vector<Call> expected;
    for (const KeyEvent event : GetParam().events) {
        expected.emplace_back(event, Key::A);
    }
    EXPECT_EQ(*calls, expected);
}

// The names become part of the test names, so they must be unique and made of letters and digits,
// without blanks.
INSTANTIATE_TEST_SUITE_P(InputManager, InputManagerScript, testing::ValuesIn(kScripts),
                         [](const testing::TestParamInfo<ScriptCase>& info) { return info.param.name; });

namespace {

// One step of what happens to key A between updates, and what an update gives.
enum class Step { Hold, LetGo, WindowPress, WindowRelease, LoseFocus, GainFocus, TakeAsSeen, Update };

struct StepCase {
    const char* name;
    // Hold and LetGo change the keyboard that Update reads, while WindowPress and WindowRelease
    // are events the window reports. The two are separate steps so that either can come early,
    // late or not at all. There must be as many Update steps as entries in events.
    std::vector<Step> steps;
    // What each update gives, in order.
    std::vector<KeyEvent> events;
};

using S = Step;
using E = KeyEvent;

// An update gives one event for the key, so changes that come too fast are spread out: with two
// taps an update apart, the first update gives Pressed, the second Released although the new press
// is already in, and the next two Pressed and Released. The keyboard's state settles what window
// events mean: after a release and a press, a key that reads down is a repeat and stays Held,
// while one that reads up is Released and then Pressed. A press the keyboard has already shown is
// not counted again when its window event arrives late.
const std::vector<StepCase> kStepScripts = {
    // A tap shorter than a frame: the key is up again by the update, but the window saw it.
    {"ATapBetweenTwoUpdatesIsPressedThenReleased",
     {S::Hold, S::WindowPress, S::LetGo, S::WindowRelease, S::Update, S::Update, S::Update},
     {E::Pressed, E::Released, E::Idle}},
    {"ATapWhileTheKeyIsHeldIsNoSecondPress",
     {S::Hold, S::WindowPress, S::Update, S::WindowPress, S::Update, S::LetGo, S::Update},
     {E::Pressed, E::Held, E::Released}},
    {"TwoTapsWithinOneFrameOfEachOtherAreTwoPresses",
     {S::WindowPress, S::WindowRelease, S::Update, S::WindowPress, S::WindowRelease, S::Update, S::Update, S::Update},
     {E::Pressed, E::Released, E::Pressed, E::Released}},
    // The keyboard's repeat of a held key comes as a release and a press at once.
    {"AHeldKeyRepeatedByTheKeyboardIsNoNewPress",
     {S::Hold, S::Update, S::WindowRelease, S::WindowPress, S::Update, S::Update}, {E::Pressed, E::Held, E::Held}},
    {"AHeldKeyRepeatedWhosePressComesAnUpdateAfterItsReleaseIsNoNewPress",
     {S::Hold, S::Update, S::WindowRelease, S::Update, S::WindowPress, S::Update, S::LetGo, S::WindowRelease, S::Update},
     {E::Pressed, E::Held, E::Held, E::Released}},
    {"AHeldKeyLetGoAndPressedAgainAfterTheReleaseWasSeenIsReleasedThenPressed",
     {S::Hold, S::Update, S::LetGo, S::WindowRelease, S::Update, S::Hold, S::WindowPress, S::Update},
     {E::Pressed, E::Released, E::Pressed}},
    {"AHeldKeyLetGoAndPressedAgainWhileUpAtTheUpdateIsReleasedThenPressed",
     {S::Hold, S::Update, S::LetGo, S::WindowRelease, S::WindowPress, S::Update, S::Update},
     {E::Pressed, E::Released, E::Pressed}},
    // On a busy machine the keyboard shows a key down an update before the window's event of that press.
    {"APressSeenOnTheKeyboardBeforeItsEventIsOnePress",
     {S::Hold, S::Update, S::WindowPress, S::LetGo, S::WindowRelease, S::Update, S::Update},
     {E::Pressed, E::Released, E::Idle}},
    {"APressSeenOnTheKeyboardBeforeItsEventIsHeldWhenTheEventComes",
     {S::Hold, S::Update, S::WindowPress, S::Update, S::LetGo, S::WindowRelease, S::Update},
     {E::Pressed, E::Held, E::Released}},
    {"AfterALatePressEventTheNextPressCounts",
     {S::Hold, S::Update, S::WindowPress, S::LetGo, S::WindowRelease, S::Update, S::Hold, S::WindowPress, S::Update},
     {E::Pressed, E::Released, E::Pressed}},
    {"AKeyTakenAsSeenOnTheKeyboardIsNotPressedAgainByItsLateEvent",
     {S::Hold, S::TakeAsSeen, S::WindowPress, S::LetGo, S::WindowRelease, S::Update, S::Update},
     {E::Released, E::Idle}},
    {"WindowEventsOfATapTheKeyboardShowedWholeAreNoSecondTap",
     {S::Hold, S::Update, S::LetGo, S::Update, S::WindowPress, S::WindowRelease, S::Update, S::Update},
     {E::Pressed, E::Released, E::Idle, E::Idle}},
    {"LateEventsOfALetGoAndAPressAgainTheKeyboardShowedAreNoFurtherChanges",
     {S::Hold, S::Update, S::WindowPress, S::LetGo, S::Update, S::Hold, S::Update, S::WindowRelease, S::WindowPress,
      S::Update, S::LetGo, S::Update},
     {E::Pressed, E::Released, E::Pressed, E::Held, E::Released}},
    {"ATapAfterTheLateEventsOfAnEarlierOneStillCounts",
     {S::Hold, S::Update, S::LetGo, S::Update, S::WindowPress, S::WindowRelease, S::Update, S::WindowPress,
      S::WindowRelease, S::Update, S::Update},
     {E::Pressed, E::Released, E::Idle, E::Pressed, E::Released}},
    {"AWindowPressCountsForOneUpdateOnly",
     {S::WindowPress, S::Update, S::Update, S::Hold, S::Update}, {E::Pressed, E::Released, E::Pressed}},
    // Another window takes the focus while the key is held.
    {"LosingTheFocusLetsGoOfAHeldKey",
     {S::Hold, S::Update, S::LoseFocus, S::Update, S::Update}, {E::Pressed, E::Released, E::Idle}},
    {"KeysPressedForAnotherWindowDoNotCount",
     {S::LoseFocus, S::Hold, S::WindowPress, S::Update, S::LetGo, S::WindowPress, S::Update},
     {E::Idle, E::Idle}},
    {"AKeyHeldAsTheFocusComesBackCountsFromItsNextPress",
     {S::LoseFocus, S::Hold, S::Update, S::GainFocus, S::Update, S::Update, S::LetGo, S::Update, S::Hold, S::Update},
     {E::Idle, E::Idle, E::Idle, E::Idle, E::Pressed}},
    {"AKeyHeldAsTheFocusCameBackCountsWhenLetGoAndPressedAgainWithinAFrame",
     {S::LoseFocus, S::Hold, S::GainFocus, S::Update, S::WindowRelease, S::WindowPress, S::Update},
     {E::Idle, E::Pressed}},
    {"AKeyPressedInTheWindowAsSoonAsTheFocusCameBackCountsAtOnce",
     {S::LoseFocus, S::Update, S::GainFocus, S::Hold, S::WindowPress, S::Update}, {E::Idle, E::Pressed}},
    {"AKeyPressedInTheWindowBeforeItHadTheFocusDoesNotCount",
     {S::LoseFocus, S::Hold, S::WindowPress, S::GainFocus, S::Update}, {E::Idle}},
    {"FocusGainedWithoutHavingBeenLostChangesNothing",
     {S::Hold, S::Update, S::GainFocus, S::Update}, {E::Pressed, E::Held}},
};

void PrintTo(const StepCase& script, std::ostream* out) {
    *out << script.name;
}

class InputManagerSteps : public testing::TestWithParam<StepCase> {};

}  // namespace

// The same window events can mean different things, depending on whether the key counted before. A
// release and a press together leave a counted key Held, but give Pressed for a key ignored since
// the focus came back, because the release ends the ignoring.
TEST_P(InputManagerSteps, TheWindowsKeyEventsAndFocusDecideWhatCounts) {
    InputManager* input = InputManager::Instance();
    ScriptedKeyboard keyboard;
    input->RegisterKey(Key::A);
    const auto calls = RecordEvents(input, kAllEvents);

    for (const Step step : GetParam().steps) {
        // Without a default, a compiler that warns about switches points out a Step that was added
        // but not handled here.
        switch (step) {
            case Step::Hold: keyboard.Hold(Key::A); break;
            case Step::LetGo: keyboard.Release(Key::A); break;
            case Step::WindowPress: input->OnWindowKeyPressed(Key::A); break;
            case Step::WindowRelease: input->OnWindowKeyReleased(Key::A); break;
            case Step::LoseFocus: input->SetFocused(false); break;
            case Step::GainFocus: input->SetFocused(true); break;
            case Step::TakeAsSeen: input->TakeHeldKeysAsSeen(); break;
            case Step::Update: input->Update(); break;
        }
    }

    std::vector<Call> expected;
    for (const KeyEvent event : GetParam().events) {
        expected.emplace_back(event, Key::A);
    }
    // A step other than Update that called a callback would add an entry too many and fail here.
    EXPECT_EQ(*calls, expected);
}

INSTANTIATE_TEST_SUITE_P(InputManager, InputManagerSteps, testing::ValuesIn(kStepScripts),
                         [](const testing::TestParamInfo<StepCase>& info) { return info.param.name; });

TEST(InputManager, TheKeyboardInFocusShowsNoKeyWhileUnfocusedAndAKeyHeldSinceOnlyOnceLetGo) {
    InputManager* input = InputManager::Instance();
    ScriptedKeyboard keyboard;
    keyboard.Hold(Key::B);
    keyboard.Hold(Key::Unknown);
    // Both keys read as down before the focus goes, so the false readings that follow come from
    // the focus and not from the script.
    EXPECT_TRUE(input->ReadKeyboardInFocus().IsDown(Key::B));
    EXPECT_TRUE(input->ReadKeyboardInFocus().IsDown(Key::Unknown)) << "a key the game cannot name";

    input->SetFocused(false);
    keyboard.Hold(Key::C);
    EXPECT_FALSE(input->ReadKeyboardInFocus().IsDown(Key::B));
    EXPECT_FALSE(input->ReadKeyboardInFocus().IsDown(Key::C));
    EXPECT_FALSE(input->ReadKeyboardInFocus().IsDown(Key::Unknown));

    input->SetFocused(true);
    // C goes up before the first read after the return, so no read finds it held and its next
    // press counts at once.
    keyboard.Release(Key::C);
    // D goes down after SetFocused(true) but before the first read that follows. That read can't
    // tell it from a key held all along, so D is ignored until it is let go.
    keyboard.Hold(Key::D);
    EXPECT_FALSE(input->ReadKeyboardInFocus().IsDown(Key::B)) << "held since the focus went";
    EXPECT_FALSE(input->ReadKeyboardInFocus().IsDown(Key::D)) << "pressed while the focus was away";
    keyboard.Release(Key::B);
    // More than a check: this read sees B up, which ends the ignoring. Without it B would look
    // held the whole time and the press below would not count.
    EXPECT_FALSE(input->ReadKeyboardInFocus().IsDown(Key::B));
    keyboard.Hold(Key::B);
    keyboard.Hold(Key::C);
    const KeyboardState seen = input->ReadKeyboardInFocus();
    EXPECT_TRUE(seen.IsDown(Key::B)) << "pressed again";
    EXPECT_TRUE(seen.IsDown(Key::C)) << "let go while away and pressed again";
    EXPECT_FALSE(seen.IsDown(Key::D));
    EXPECT_FALSE(seen.IsDown(Key::Unknown)) << "held since the focus went";
}

TEST(InputManager, KeysAreTrackedEachOnItsOwn) {
    InputManager* input = InputManager::Instance();
    ScriptedKeyboard keyboard;
    input->RegisterKey(Key::A);
    input->RegisterKey(Key::Space);
    const auto calls = RecordEvents(input, kAllEvents);

    keyboard.Hold(Key::A);
    input->Update();
    keyboard.Release(Key::A);
    keyboard.Hold(Key::Space);
    input->Update();

    // The first update gives A Pressed and Space Idle, the second A Released and Space Pressed.
    // They are compared as a multiset because the order of the keys within one update is left
    // open.
    const std::multiset<Call> expected = {{KeyEvent::Pressed, Key::A}, {KeyEvent::Idle, Key::Space},
                                          {KeyEvent::Released, Key::A}, {KeyEvent::Pressed, Key::Space}};
    EXPECT_EQ(std::multiset<Call>(calls->begin(), calls->end()), expected);
}

TEST(InputManager, AKeyRegisteredTwiceIsWatchedOnceAndWarnedAbout) {
    const CapturedLog log;
    InputManager* input = InputManager::Instance();
    ScriptedKeyboard keyboard;
    const auto calls = RecordEvents(input, {KeyEvent::Pressed});

    input->RegisterKey(Key::A);
    input->RegisterKey(Key::A);
    keyboard.Hold(Key::A);
    input->Update();

    EXPECT_EQ(input->registeredKeys.size(), 1u);
    // The key is also served once: a second entry for it would call the callback twice in the same
    // update.
    EXPECT_EQ(*calls, (std::vector<Call>{{KeyEvent::Pressed, Key::A}}));
    const std::string stamp = CapturedLog::kStamp;
    EXPECT_EQ(log.Count(stamp + "[INFO][InputManager]Registered key A"), 1);
    EXPECT_EQ(log.Count(stamp + "[WARNING][InputManager]Can't register already registered key A"), 1);
}

TEST(InputManager, AKeyWithoutANameIsStillWatchedButCannotBeLogged) {
    InputManager* input = InputManager::Instance();

    // The exception comes from looking up the key's name for the log, when the key has already
    // been stored. A caller that catches it must reckon with the key being watched.
    EXPECT_THROW(input->RegisterKey(Key::Unknown), std::out_of_range);

    EXPECT_EQ(input->registeredKeys.count(Key::Unknown), 1u);
}

TEST(InputManager, LogsItsConstructionAndEveryRegisteredAction) {
    // The capture has to start before the first Instance call, or the construction line would be
    // missed.
    const CapturedLog log;
    InputManager* input = InputManager::Instance();
    // A second call must hand out the same object, so "Constructed" is still expected once.
    InputManager::Instance();

    // Held is given twice on purpose: a repeated event is registered and logged again, which makes
    // three lines.
    RecordEvents(input, {KeyEvent::Held, KeyEvent::Held, KeyEvent::Idle});

    const std::string stamp = CapturedLog::kStamp;
    EXPECT_EQ(log.Count(stamp + "[INFO][InputManager]Constructed"), 1);
    EXPECT_EQ(log.Count(stamp + "[INFO][InputManager]Registered action for event"), 3);
}

TEST(InputManager, EveryCallbackOfAnEventSeesEveryKeyInThatEvent) {
    InputManager* input = InputManager::Instance();
    ScriptedKeyboard keyboard;
    const std::vector<Key> keys = {Key::W, Key::Left, Key::Num3};
    for (const Key key : keys) {
        input->RegisterKey(key);
        keyboard.Hold(key);
    }
    std::multiset<std::pair<int, Key>> calls;
    for (const int callback : {1, 2}) {
        // Unlike those of RecordEvents, these callbacks refer to a local variable, so no update
        // may call them once the test has returned.
        input->RegisterAction(KeyEvent::Held, [&calls, callback](Key key) { calls.emplace(callback, key); });
    }

    // The keys go down before this update, which therefore gives Pressed; Held starts with the
    // next one, where three keys and two callbacks make six calls.
    input->Update();
    EXPECT_TRUE(calls.empty());
    input->Update();

    std::multiset<std::pair<int, Key>> expected;
    for (const int callback : {1, 2}) {
        for (const Key key : keys) {
            expected.emplace(callback, key);
        }
    }
    EXPECT_EQ(calls, expected);
}

TEST(InputManager, CallbacksOfOneEventRunInRegistrationOrder) {
    InputManager* input = InputManager::Instance();
    const ScriptedKeyboard keyboard;
    input->RegisterKey(Key::Enter);
    std::vector<int> order;
    for (const int callback : {1, 2, 3}) {
        input->RegisterAction(KeyEvent::Idle, [&order, callback](Key) { order.push_back(callback); });
    }

    // No key is held, so the first update already gives Idle. With one watched key each callback
    // runs once, and the order is plain to see.
    input->Update();

    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// The screens' callbacks against a level's: what a level's take-down leaves.
TEST(InputManager, LastingCallbacksOutliveClearAndAreCalledBeforeTheLevelsOnes) {
    const CapturedLog log;
    InputManager* input = InputManager::Instance();
    ScriptedKeyboard keyboard;
    using WhoseCall = std::pair<std::string, Call>;
    std::vector<WhoseCall> calls;
    const auto record = [&calls, input](const char* who, bool lasting) {
        for (const KeyEvent event : kAllEvents) {
            auto callback = [&calls, who, event](Key key) { calls.push_back({who, {event, key}}); };
            if (lasting) {
                input->RegisterLastingAction(event, callback);
            } else {
                input->RegisterAction(event, callback);
            }
        }
    };
    // The level's first, as at start-up: its players are built before the screens answer keys.
    input->RegisterKey(Key::Space);
    // Registered first but expected second: lasting callbacks go before the others whatever the
    // order of registration.
    record("level", false);
    record("screens", true);

    keyboard.Hold(Key::Space);
    input->Update();
    EXPECT_EQ(calls, (std::vector<WhoseCall>{{"screens", {KeyEvent::Pressed, Key::Space}},
                                             {"level", {KeyEvent::Pressed, Key::Space}}}));

    // Clear drops the watched keys and the ordinary callbacks together, but not the lasting ones.
    input->Clear();
    EXPECT_TRUE(input->registeredKeys.empty()) << "the keys were the level's";
    EXPECT_TRUE(input->actions.empty());
    calls.clear();
    input->Update();
    EXPECT_TRUE(calls.empty()) << "no key watched, nothing to hear";

    // The next level watches its keys again; only the lasting callbacks hear them.
    input->RegisterKey(Key::Space);
    // Space has been down since before Clear, yet it counts as Pressed and not Held: its earlier
    // state is not carried over to the new registration.
    input->Update();
    EXPECT_EQ(calls, (std::vector<WhoseCall>{{"screens", {KeyEvent::Pressed, Key::Space}}}));
    // One line for each of the four events. The lasting callbacks were registered once and not
    // again after Clear.
    EXPECT_EQ(log.Count(std::string(CapturedLog::kStamp) + "[INFO][InputManager]Registered lasting action for event"),
              static_cast<int>(kAllEvents.size()));
}

TEST(InputManager, AnEventWithoutCallbacksIsDispatchedToNobody) {
    InputManager* input = InputManager::Instance();
    ScriptedKeyboard keyboard;
    input->RegisterKey(Key::Escape);
    const auto calls = RecordEvents(input, {KeyEvent::Released});

    // These three updates give Idle, Pressed and Held, for which no callback is registered. They
    // must pass quietly and still keep track of the key, or the release below would not be
    // noticed.
    input->Update();
    keyboard.Hold(Key::Escape);
    input->Update();
    input->Update();
    EXPECT_TRUE(calls->empty());

    keyboard.Release(Key::Escape);
    input->Update();
    EXPECT_EQ(*calls, (std::vector<Call>{{KeyEvent::Released, Key::Escape}}));
}

TEST(InputManager, EachUpdateReadsTheKeyboardOnceWhateverTheNumberOfWatchedKeys) {
    InputManager* input = InputManager::Instance();
    ScriptedKeyboard keyboard;
    // With no key to look up, Update leaves the keyboard alone, so the count below starts from
    // zero.
    input->Update();
    EXPECT_EQ(keyboard.Reads(), 0) << "read with no key watched";

    const int firstKey = Key::A;
    const int watched = 26;
    // SFML numbers the letter keys in a row, so 26 codes from A on are A to Z.
    for (int key = firstKey; key < firstKey + watched; ++key) {
        input->RegisterKey(static_cast<Key>(key));
    }
    keyboard.Hold(Key::C);
    for (int update = 1; update <= 3; ++update) {
        input->Update();
        // Reading once per key would give 26 after the first update instead of 1.
        EXPECT_EQ(keyboard.Reads(), update);
    }
    // Holds the watched keys that are down now, not all that are watched.
    EXPECT_EQ(input->pressedKeys, (std::unordered_set<Key>{Key::C}));
}

TEST(InputManager, AKeyPressedOnTheRealKeyboardIsSeenPressedThenReleased) {
    // The display must be in place before the window is created on it.
    const XSession& session = UsePrivateDisplay();
    sf::Window window(sf::VideoMode(64, 64), "Keyboard test");
    InputManager* input = InputManager::Instance();
    input->RegisterKey(Key::A);
    const auto calls = RecordEvents(input, {KeyEvent::Pressed, KeyEvent::Released});
    // Makes a condition for WaitUntil. Each time it is asked it runs an update itself, so the
    // waiting is what drives the InputManager, and then it searches all the calls recorded so far.
    const auto seen = [&](KeyEvent event) {
        return [&, event] {
            input->Update();
            return std::find(calls->begin(), calls->end(), Call{event, Key::A}) != calls->end();
        };
    };

    ASSERT_EQ(session.Run("xdotool keydown a"), 0);
    // The result is kept and checked after the key is let go: an ASSERT here would leave the test
    // at once with the key still down on the display.
    const bool pressed = WaitUntil(seen(KeyEvent::Pressed), kKeyboardTimeout);
    ASSERT_EQ(session.Run("xdotool keyup a"), 0);
    ASSERT_TRUE(pressed);
    EXPECT_TRUE(WaitUntil(seen(KeyEvent::Released), kKeyboardTimeout));
    // Many updates may have run while the key was down, so the exact list also shows that a long
    // hold gives one press and one release.
    EXPECT_EQ(*calls, (std::vector<Call>{{KeyEvent::Pressed, Key::A}, {KeyEvent::Released, Key::A}}));
}

TEST(InputManager, KeysTakenAsSeenWhenAScreenIsLeftCountAsHeldNotPressed) {
    InputManager* input = InputManager::Instance();
    ScriptedKeyboard keyboard;
    input->RegisterKey(Key::Escape);
    input->RegisterKey(Key::Space);
    input->RegisterKey(Key::A);
    const auto calls = RecordEvents(input, kAllEvents);
    // Escape down on the keyboard, Space pressed and let go in the window, A up.
    keyboard.Hold(Key::Escape);
    input->OnWindowKeyPressed(Key::Space);

    // Makes the keys' present state the earlier one for the next update, without calling a
    // callback. Escape, still down, is then Held; Space, pressed in the window but up on the
    // keyboard, is Released; A stays Idle.
    input->TakeHeldKeysAsSeen();
    input->Update();
    keyboard.Hold(Key::A);
    input->Update();

    // The first three are not one update's: the first gives Escape Held, Space Released and A
    // Idle, the second Escape Held, Space Idle and A Pressed.
    const std::multiset<Call> expected = {{KeyEvent::Held, Key::Escape},   {KeyEvent::Released, Key::Space},
                                          {KeyEvent::Idle, Key::A},        {KeyEvent::Held, Key::Escape},
                                          {KeyEvent::Idle, Key::Space},    {KeyEvent::Pressed, Key::A}};
    EXPECT_EQ(std::multiset<Call>(calls->begin(), calls->end()), expected);
}

namespace {

// InputManager's lines, stamp cut off, but for its construction and registrations.
std::vector<std::string> KeyLines(const CapturedLog& log) {
    std::vector<std::string> lines;
    const std::string prefix = std::string(CapturedLog::kStamp) + "[INFO][InputManager]";
    for (const std::string& line : log.Lines()) {
        const bool registration =
            line.find("Registered") != std::string::npos || line.find("Constructed") != std::string::npos;
        // Searching backwards from position 0 can match at the very start alone, so this asks
        // whether the line begins with the prefix.
        if (!registration && line.rfind(prefix, 0) == 0) {
            lines.push_back(line.substr(prefix.size()));
        }
    }
    return lines;
}

}  // namespace

TEST(InputManager, EachPressAndReleaseOfAWatchedKeyIsLoggedOnceAfterItsCallbacks) {
    const CapturedLog log;
    InputManager* input = InputManager::Instance();
    ScriptedKeyboard keyboard;
    input->RegisterKey(Key::A);
    input->RegisterKey(Key::Space);
    // Logs under InputManager's own name, so that KeyLines keeps the line and its place before
    // "Pressed key A" shows that the callbacks run before the key is logged.
    input->RegisterAction(KeyEvent::Pressed, [](Key key) {
        if (key == Key::A) {
            Debug::Log<InputManager>("callback saw A", LogLevel::Info);
        }
    });

    keyboard.Hold(Key::A);
    // Of these three updates the first gives Pressed and the others Held, which adds no line.
    input->Update();
    input->Update();
    input->Update();
    keyboard.Release(Key::A);
    input->Update();
    input->Update();
    // Pressed and let go between two reads, in the window: still one press and one release.
    input->OnWindowKeyPressed(Key::Space);
    input->OnWindowKeyReleased(Key::Space);
    // The tap takes two updates to play out: this one logs the press, the next the release.
    input->Update();
    input->Update();
    // An unwatched key says nothing.
    keyboard.Hold(Key::B);
    input->Update();

    EXPECT_EQ(KeyLines(log), (std::vector<std::string>{"callback saw A",
                                                       "Pressed key A",
                                                       "Released key A",
                                                       "Pressed key Space",
                                                       "Released key Space"}));
}

TEST(InputManager, AKeyTakenAsSeenWhenAScreenIsLeftLogsItsReleaseButNoPress) {
    const CapturedLog log;
    InputManager* input = InputManager::Instance();
    ScriptedKeyboard keyboard;
    input->RegisterKey(Key::Escape);

    keyboard.Hold(Key::Escape);
    // Takes note of the key outside Update, so there is no Pressed event and no line for it. The
    // update that follows gives Held, and letting go is then a change like any other and is
    // logged.
    input->TakeHeldKeysAsSeen();
    input->Update();
    keyboard.Release(Key::Escape);
    input->Update();

    EXPECT_EQ(KeyLines(log), (std::vector<std::string>{"Released key Escape"}));
}

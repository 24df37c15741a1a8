#include <gtest/gtest.h>

#include <SFML/Window/Window.hpp>
#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "input/InputManager.h"
#include "support/CapturedLog.h"
#include "support/WaitUntil.h"
#include "support/ProcessDisplay.h"

namespace {

using Key = sf::Keyboard::Key;
using Call = std::pair<KeyEvent, Key>;

const std::vector<KeyEvent> kAllEvents = {KeyEvent::Pressed, KeyEvent::Released, KeyEvent::Held, KeyEvent::Idle};
const std::chrono::seconds kKeyboardTimeout(20);

// Stands in for the real keyboard: a key is down while it is in `down`.
struct ScriptedKeyboard {
    explicit ScriptedKeyboard(InputManager* input) {
        input->isKeyDown = [this](Key key) { return down.count(key) > 0; };
    }
    std::set<Key> down;
};

// Records every callback call of the given events, in call order.
std::shared_ptr<std::vector<Call>> RecordEvents(InputManager* input, const std::vector<KeyEvent>& events) {
    auto calls = std::make_shared<std::vector<Call>>();
    for (const KeyEvent event : events) {
        input->RegisterAction(event, [calls, event](Key key) { calls->emplace_back(event, key); });
    }
    return calls;
}

struct ScriptCase {
    const char* rule;
    std::vector<bool> downAtUpdate;
    std::vector<KeyEvent> events;
};

const std::vector<ScriptCase> kScripts = {
    {"pressed, held while down, released once, then idle",
     {true, true, true, false, false},
     {KeyEvent::Pressed, KeyEvent::Held, KeyEvent::Held, KeyEvent::Released, KeyEvent::Idle}},
    {"a key never pressed is idle at every update", {false, false, false}, {KeyEvent::Idle, KeyEvent::Idle, KeyEvent::Idle}},
    {"pressed again after a release", {true, false, true}, {KeyEvent::Pressed, KeyEvent::Released, KeyEvent::Pressed}},
};

}  // namespace

TEST(InputManager, EachUpdateGivesAWatchedKeyOneEventFromItsStateNowAndBefore) {
    for (const ScriptCase& script : kScripts) {
        SCOPED_TRACE(script.rule);
        InputManager* input = InputManager::Instance();
        input->registeredKeys.clear();
        input->pressedKeys.clear();
        input->actions.clear();
        ScriptedKeyboard keyboard(input);
        input->RegisterKey(Key::A);
        const auto calls = RecordEvents(input, kAllEvents);

        std::vector<KeyEvent> seen;
        for (const bool down : script.downAtUpdate) {
            keyboard.down.clear();
            if (down) {
                keyboard.down.insert(Key::A);
            }
            input->Update();
            for (const Call& call : *calls) {
                EXPECT_EQ(call.second, Key::A);
                seen.push_back(call.first);
            }
            calls->clear();
        }
        EXPECT_EQ(seen, script.events);
    }
}

TEST(InputManager, KeysAreTrackedEachOnItsOwn) {
    InputManager* input = InputManager::Instance();
    ScriptedKeyboard keyboard(input);
    input->RegisterKey(Key::A);
    input->RegisterKey(Key::Space);
    const auto calls = RecordEvents(input, kAllEvents);

    keyboard.down = {Key::A};
    input->Update();
    keyboard.down = {Key::Space};
    input->Update();

    const std::multiset<Call> expected = {{KeyEvent::Pressed, Key::A},     {KeyEvent::Idle, Key::Space},
                                          {KeyEvent::Released, Key::A},    {KeyEvent::Pressed, Key::Space}};
    EXPECT_EQ(std::multiset<Call>(calls->begin(), calls->end()), expected);
}

TEST(InputManager, AKeyRegisteredTwiceIsWatchedOnceAndWarnedAbout) {
    const CapturedLog log;
    InputManager* input = InputManager::Instance();
    ScriptedKeyboard keyboard(input);
    const auto calls = RecordEvents(input, {KeyEvent::Pressed});

    input->RegisterKey(Key::A);
    input->RegisterKey(Key::A);
    keyboard.down = {Key::A};
    input->Update();

    EXPECT_EQ(input->registeredKeys.size(), 1u);
    EXPECT_EQ(*calls, (std::vector<Call>{{KeyEvent::Pressed, Key::A}}));
    const std::string stamp = CapturedLog::kStamp;
    EXPECT_EQ(log.Count(stamp + "[INFO][InputManager]Registered key A"), 1);
    EXPECT_EQ(log.Count(stamp + "[WARNING][InputManager]Can't register already registered key A"), 1);
}

TEST(InputManager, LogsItsConstructionAndEveryRegisteredAction) {
    const CapturedLog log;
    InputManager* input = InputManager::Instance();
    InputManager::Instance();

    RecordEvents(input, {KeyEvent::Held, KeyEvent::Held, KeyEvent::Idle});

    const std::string stamp = CapturedLog::kStamp;
    EXPECT_EQ(log.Count(stamp + "[INFO][InputManager]Constructed"), 1);
    EXPECT_EQ(log.Count(stamp + "[INFO][InputManager]Registered action for event"), 3);
}

TEST(InputManager, EveryCallbackOfAnEventSeesEveryKeyInThatEvent) {
    InputManager* input = InputManager::Instance();
    ScriptedKeyboard keyboard(input);
    const std::vector<Key> keys = {Key::W, Key::Left, Key::Num3};
    for (const Key key : keys) {
        input->RegisterKey(key);
    }
    std::multiset<std::pair<int, Key>> calls;
    for (const int callback : {1, 2}) {
        input->RegisterAction(KeyEvent::Held, [&calls, callback](Key key) { calls.emplace(callback, key); });
    }
    keyboard.down = {keys.begin(), keys.end()};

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
    ScriptedKeyboard keyboard(input);
    input->RegisterKey(Key::Enter);
    std::vector<int> order;
    for (const int callback : {1, 2, 3}) {
        input->RegisterAction(KeyEvent::Idle, [&order, callback](Key) { order.push_back(callback); });
    }

    input->Update();

    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(InputManager, AnEventWithoutCallbacksIsDispatchedToNobody) {
    InputManager* input = InputManager::Instance();
    ScriptedKeyboard keyboard(input);
    input->RegisterKey(Key::Escape);
    const auto calls = RecordEvents(input, {KeyEvent::Released});

    input->Update();
    keyboard.down = {Key::Escape};
    input->Update();
    input->Update();
    EXPECT_TRUE(calls->empty());

    keyboard.down.clear();
    input->Update();
    EXPECT_EQ(*calls, (std::vector<Call>{{KeyEvent::Released, Key::Escape}}));
}

TEST(InputManager, AKeyPressedOnTheRealKeyboardIsSeenPressedThenReleased) {
    const XSession& session = UsePrivateDisplay();
    sf::Window window(sf::VideoMode(64, 64), "Keyboard test");
    InputManager* input = InputManager::Instance();
    input->RegisterKey(Key::A);
    const auto calls = RecordEvents(input, {KeyEvent::Pressed, KeyEvent::Released});
    const auto seen = [&](KeyEvent event) {
        return [&, event] {
            input->Update();
            return std::find(calls->begin(), calls->end(), Call{event, Key::A}) != calls->end();
        };
    };

    ASSERT_EQ(session.Run("xdotool keydown a"), 0);
    const bool pressed = WaitUntil(seen(KeyEvent::Pressed), kKeyboardTimeout);
    ASSERT_EQ(session.Run("xdotool keyup a"), 0);
    ASSERT_TRUE(pressed);
    EXPECT_TRUE(WaitUntil(seen(KeyEvent::Released), kKeyboardTimeout));
    EXPECT_EQ(*calls, (std::vector<Call>{{KeyEvent::Pressed, Key::A}, {KeyEvent::Released, Key::A}}));
}

// The one-query keyboard against SFML's key-by-key query, on a private X
// server. Asking SFML about every key for every key code would take a
// round trip per question, so the codes are pressed in groups: in round b,
// every code with bit b set. A key reads the same in every round in both
// ways exactly when both ways take it for the same code.

#include "input/XKeyboard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>

#include "core/KeyNames.h"
#include "support/FakeKeys.h"
#include "support/ProcessDisplay.h"
#include "support/WaitUntil.h"

namespace {

using Key = sf::Keyboard::Key;

// Xvfb's keyboard lacks a few of SFML's keys (the F-keys past F12 among
// them), but nearly all are there.
const std::size_t kMostKeysOnTheServer = sf::Keyboard::KeyCount - 6;
const std::chrono::seconds kServerTimeout(60);
// X key codes are below 256.
const int kCodeBits = 8;

}  // namespace

TEST(XKeyboard, ReadsEveryKeyOfTheServerTheWayTheKeyByKeyQueryDoes) {
    const XSession& session = UsePrivateDisplay();
    const FakeKeys keys(session.display());
    ASSERT_TRUE(keys.Open());
    std::set<int> seenDown;
    for (int bit = 0; bit < kCodeBits; ++bit) {
        const auto inRound = [bit](int code) { return (code >> bit) & 1; };
        for (int code = keys.LowestCode(); code <= keys.HighestCode(); ++code) {
            keys.Set(code, inRound(code));
        }
        const KeyboardState state = XKeyboard::Read();
        for (int key = 0; key < sf::Keyboard::KeyCount; ++key) {
            const bool down = sf::Keyboard::isKeyPressed(static_cast<Key>(key));
            EXPECT_EQ(state.IsDown(static_cast<Key>(key)), down)
                << nameByKey.at(static_cast<Key>(key)) << " with the codes of bit " << bit << " held";
            if (down) {
                seenDown.insert(key);
            }
        }
    }
    for (int code = keys.LowestCode(); code <= keys.HighestCode(); ++code) {
        keys.Set(code, false);
    }

    EXPECT_GE(seenDown.size(), kMostKeysOnTheServer);
    EXPECT_FALSE(XKeyboard::Read().IsDown(Key::A)) << "every key was let go";
}

TEST(XKeyboard, AKeyTheLayoutGainsWhileTheGameRunsIsReadWhereTheLayoutPutsIt) {
    const XSession& session = UsePrivateDisplay();
    const FakeKeys keys(session.display());
    ASSERT_TRUE(keys.Open());
    ASSERT_FALSE(keys.HasSymbol("F13")) << "the server's keyboard already has F13";
    EXPECT_FALSE(XKeyboard::Read().IsDown(Key::F13));

    const int code = keys.MapSpareCode("F13");
    ASSERT_NE(code, 0);
    keys.Set(code, true);
    const bool seen = WaitUntil([] { return XKeyboard::Read().IsDown(Key::F13); }, kServerTimeout);
    keys.Set(code, false);

    EXPECT_TRUE(seen);
    EXPECT_FALSE(XKeyboard::Read().IsDown(Key::F13));
}

TEST(XKeyboard, AKeyTheGameCannotNameReadsAsUnknownAndANamedKeyDoesNot) {
    const XSession& session = UsePrivateDisplay();
    const FakeKeys keys(session.display());
    ASSERT_TRUE(keys.Open());
    EXPECT_FALSE(XKeyboard::Read().IsDown(Key::Unknown)) << "nothing is held yet";

    for (const char* symbol : {"Caps_Lock", "Print", "Num_Lock", "KP_Enter"}) {
        SCOPED_TRACE(symbol);
        const int code = keys.CodeOf(symbol);
        ASSERT_NE(code, 0) << "the server's keyboard lacks it";
        keys.Set(code, true);
        const KeyboardState held = XKeyboard::Read();
        keys.Set(code, false);

        EXPECT_TRUE(held.IsDown(Key::Unknown));
        EXPECT_FALSE(held.IsDown(Key::Enter)) << "the keypad's Enter is not the Enter key";
        EXPECT_FALSE(XKeyboard::Read().IsDown(Key::Unknown)) << "let go";
    }

    for (const char* symbol : {"a", "Return", "KP_8", "Escape"}) {
        SCOPED_TRACE(symbol);
        const int code = keys.CodeOf(symbol);
        ASSERT_NE(code, 0);
        keys.Set(code, true);
        const KeyboardState held = XKeyboard::Read();
        keys.Set(code, false);
        EXPECT_FALSE(held.IsDown(Key::Unknown)) << "a key the game names";
    }
}

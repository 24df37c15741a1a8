/*
 * Checks how pads are handed to the four player seats, using tables of starting devices and
 * expected results. SeatNewPad changes the devices in place and returns the seat it filled,
 * NextDevice steps one player through the choices, and SeatedNotice words the outcome. Players and
 * pads count from zero in the calls and from one in the text.
 */
#include "gameplay/PadSeats.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

const PlayerDevice kKeys;

TEST(PadSeats, ANewPadGoesToTheFirstPlayerInTheGameOnKeysUnlessItIsSomeonesAlready) {
    struct Case {
        const char* what;
        PlayerDevices before;
        unsigned int players;
        int pad;
        std::optional<int> seated;
    };
    const PlayerDevice p1 = PlayerDevice::Pad(0);
    const PlayerDevice p2 = PlayerDevice::Pad(1);
    const PlayerDevice p3 = PlayerDevice::Pad(2);
    // The search for a seat covers just the players in the game, but ownership counts for benched
    // players too: with two players in the game, pad 0 stays player 4's and nobody is seated.
    for (const Case& c : {
             Case{"everyone on keys", {kKeys, kKeys, kKeys, kKeys}, 4, 0, 0},
             Case{"player 1 on a pad", {p2, kKeys, kKeys, kKeys}, 4, 0, 1},
             Case{"only player 4 on keys", {p1, p2, p3, kKeys}, 4, 3, 3},
             Case{"every player on a pad", {p1, p2, p3, PlayerDevice::Pad(3)}, 4, 2, std::nullopt},
             Case{"the pad came back to its player", {kKeys, p2, kKeys, kKeys}, 4, 1, std::nullopt},
             Case{"the pad is a benched player's", {kKeys, kKeys, kKeys, p1}, 2, 0, std::nullopt},
             Case{"player 3 on keys but out of the game", {p1, p2, kKeys, kKeys}, 2, 2, std::nullopt},
             Case{"one player", {kKeys, kKeys, kKeys, kKeys}, 1, 3, 0},
         }) {
        SCOPED_TRACE(c.what);
        PlayerDevices devices = c.before;
        EXPECT_EQ(SeatNewPad(devices, c.players, c.pad), c.seated);
        for (int player = 0; player < 4; ++player) {
            // An empty optional equals no int, so when nobody is seated this expects all four
            // devices to be unchanged.
            const PlayerDevice expected =
                c.seated == player ? PlayerDevice::Pad(c.pad) : c.before[static_cast<std::size_t>(player)];
            EXPECT_EQ(devices[static_cast<std::size_t>(player)], expected) << "player " << player + 1;
        }
    }
}

// The pad comes first and the player second, both from zero: (1, 2) reads as pad 2 and player 3.
TEST(PadSeats, TheNoticeCountsPadsAndPlayersFromOne) {
    EXPECT_EQ(SeatedNotice(1, 2), "Pad 2 is now Player 3's");
    EXPECT_EQ(SeatedNotice(0, 3), "Pad 1 is now Player 4's");
}

}  // namespace

namespace {

TEST(PadSeats, TheNextDeviceGoesRoundKeysTheFourPadsAndACpuPassingOverPadsOthersHave) {
    struct Case {
        const char* what;
        PlayerDevices devices;
        int player;
        PlayerDevice next;
    };
    const PlayerDevice p1 = PlayerDevice::Pad(0), p2 = PlayerDevice::Pad(1), p3 = PlayerDevice::Pad(2),
                       p4 = PlayerDevice::Pad(3), cpu = PlayerDevice::Cpu();
    // A pad belongs to one player at a time, while keys and the CPU can be shared. With pads 1 and
    // 2 taken, player 1 steps from keys to pad 3.
    for (const Case& c : {
             Case{"keys to pad 1", {kKeys, kKeys, kKeys, kKeys}, 0, p1},
             Case{"pad 1 to pad 2", {p1, kKeys, kKeys, kKeys}, 0, p2},
             Case{"pad 4 to a CPU", {kKeys, kKeys, kKeys, p4}, 3, cpu},
             Case{"a CPU back to keys", {kKeys, kKeys, kKeys, cpu}, 3, kKeys},
             Case{"over pads 1 and 2 that others have", {kKeys, p1, p2, kKeys}, 0, p3},
             Case{"over pad 4 to a CPU", {p3, kKeys, kKeys, p4}, 0, cpu},
             Case{"to a CPU though others are CPUs", {p4, cpu, cpu, cpu}, 0, cpu},
             Case{"player 4 too", {p1, p2, p3, kKeys}, 3, p4},
             Case{"every later pad taken", {p2, p1, p3, p4}, 0, cpu},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NextDevice(c.devices, c.player), c.next);
    }
}

}  // namespace

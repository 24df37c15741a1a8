// Replays through the real game: a round played with real keys is recorded,
// and the game started with --replay plays it back to the state it recorded,
// at any frame-rate limit; a damaged file stops the game with its reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/PlayedGame.h"
#include "support/SettingsText.h"
#include "support/TextLines.h"
#include "support/WaitUntil.h"

namespace fs = std::filesystem;

namespace {

const char* const kRecorded = "[INFO][Replays]Recorded the play in ";
const char* const kEndedAsRecorded = "[INFO][Replays]The replay ended as recorded: ";

std::string Settings(const std::string& fps = "60") {
    return ShippedSettingsWith({{"fullscreen", "TRUE"},
                                {"width", "1920"},
                                {"height", "1080"},
                                {"players", "2"},
                                {"rounds_to_win", "1"},
                                {"fixed_step", "TRUE"},
                                {"fps", fps}});
}

// The text after `start` on the first log line that holds it; empty until there is one.
std::string LineAfter(const PlayedGame& played, const std::string& start) {
    for (const std::string& line : played.LogLines()) {
        const std::size_t at = line.find(start);
        if (at != std::string::npos) {
            return line.substr(at + start.size());
        }
    }
    return "";
}

void QuitFromTheMenu(PlayedGame& played) {
    ASSERT_TRUE(played.HoldUntil("Escape", [&] { return !played.game->Running(); }));
    EXPECT_EQ(played.WaitForExit(), 0) << played.Errors();
}

// Plays a short round with player 1 walking right and dashing, then goes back
// to the menu; the bytes of the replay it recorded.
std::string RecordARound() {
    PlayedGame played(Settings());
    EXPECT_TRUE(played.WaitForWindow());
    EXPECT_TRUE(played.TapSpace());
    EXPECT_TRUE(played.PressSeen("d", "D"));
    EXPECT_TRUE(played.WaitFrames(60));
    EXPECT_TRUE(played.Tap("e", "E"));
    EXPECT_TRUE(played.WaitFrames(30));
    EXPECT_TRUE(played.ReleaseSeen("d", "D"));
    EXPECT_TRUE(played.TapSpace());
    EXPECT_TRUE(WaitUntil([&] { return !LineAfter(played, kRecorded).empty(); }, PlayedGame::kTimeout))
        << played.Log();
    const std::string path = LineAfter(played, kRecorded);
    EXPECT_EQ(fs::path(path).parent_path().filename(), "replays");
    std::ifstream in(played.tree.root() / "bin" / path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    QuitFromTheMenu(played);
    return bytes;
}

std::function<void(const TempGameTree&)> WithFile(const std::string& name, const std::string& bytes) {
    return [name, bytes](const TempGameTree& tree) {
        std::ofstream(tree.root() / name, std::ios::binary) << bytes;
    };
}

}  // namespace

TEST(PlayedReplay, ARoundPlayedWithKeysReplaysToItsRecordedStateAtThirtyAndAtAHundredAndFortyFourFrames) {
    const std::string replay = RecordARound();
    ASSERT_FALSE(replay.empty());
    std::vector<std::string> ends;
    for (const char* fps : {"30", "144"}) {
        SCOPED_TRACE(std::string("fps ") + fps);
        PlayedGame watched(Settings(fps), WithFile("round.replay", replay), "null", {"--replay", "../round.replay"});
        ASSERT_TRUE(watched.WaitForWindow());
        EXPECT_TRUE(WaitUntil([&] { return !LineAfter(watched, kEndedAsRecorded).empty(); }, PlayedGame::kTimeout))
            << watched.Log();
        ends.push_back(LineAfter(watched, kEndedAsRecorded));
        QuitFromTheMenu(watched);
    }
    EXPECT_EQ(ends.front(), ends.back()) << "the same ticks and state at both rates";
    EXPECT_EQ(ends.front().rfind("0 ticks", 0), std::string::npos) << "the round recorded no ticks";
}

TEST(PlayedReplay, ADamagedReplayStopsTheGameWithItsReasonAndStatusOne) {
    PlayedGame watched(Settings(), WithFile("broken.replay", std::string("TNDRRPLY\x02\0\0\0garbage", 19)), "null",
                       {"--replay", "../broken.replay"});
    EXPECT_EQ(watched.WaitForExit(), 1);
    EXPECT_NE(watched.Errors().find("Tandrel could not start: cannot play ../broken.replay: the replay file is "),
              std::string::npos)
        << watched.Errors();
    EXPECT_NE(watched.Log().find("[ERROR]"), std::string::npos);
}

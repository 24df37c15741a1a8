// The shipped arena played for a minute at 60 fps by a fixed script, compared
// frame by frame, bit for bit, with a trace recorded before the physics pass
// was reworked. Any change to how bodies move, meet or drop out shows here.
// To record it anew (only when motion is meant to change):
//   tandrel_tests --gtest_also_run_disabled_tests --gtest_filter='*RecordTrace'

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "physics/PhysicsManager.h"
#include "support/ArenaPlay.h"

namespace {

const int kFrames = 3600;
const char* const kTraceFile = TANDREL_SOURCE_DIR "/tests/physics/ShippedArenaTrace.txt";

std::vector<std::string> ReadTrace() {
    std::ifstream in(kTraceFile);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(ShippedArenaTrace, SixtyFramesASecondPlayBitForBitAsRecorded) {
    const std::vector<std::string> trace = ReadTrace();
    ASSERT_EQ(trace.size(), static_cast<std::size_t>(kFrames)) << kTraceFile;
    ArenaPlay play;
    std::string error;
    ASSERT_TRUE(play.Start(error)) << error;

    // What the minute must have held for the comparison to mean something.
    int mostBullets = 0;
    int framesWithContacts = 0;
    int restarts = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        const bool inMenuBefore = play.Snapshot().find(" menu") != std::string::npos;
        play.Frame();
        const std::string snapshot = play.Snapshot();
        ASSERT_EQ(snapshot, trace[static_cast<std::size_t>(frame)]) << "first difference in frame " << frame + 1;
        mostBullets = std::max(mostBullets, play.ActiveBullets());
        framesWithContacts += PhysicsManager::Instance()->collisions.empty() ? 0 : 1;
        restarts += inMenuBefore && snapshot.find(" play") != std::string::npos ? 1 : 0;
    }
    EXPECT_GE(mostBullets, 10) << "bullets in flight";
    EXPECT_GE(framesWithContacts, 100) << "players against blockers";
    EXPECT_GE(restarts, 2) << "every player hit, more than once";
}

TEST(ShippedArenaTrace, DISABLED_RecordTrace) {
    ArenaPlay play;
    std::string error;
    ASSERT_TRUE(play.Start(error)) << error;
    std::ofstream out(kTraceFile);
    for (int frame = 0; frame < kFrames; ++frame) {
        play.Frame();
        out << play.Snapshot() << '\n';
    }
    ASSERT_TRUE(out.good());
}

}  // namespace

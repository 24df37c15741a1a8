// bin/ is where the game is played from, and several build trees (the played
// one, the tests', the instrumented one) build the same game: whichever was
// built last must leave its own game there.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/ChildProcess.h"
#include "support/TextLines.h"

namespace fs = std::filesystem;

namespace {

// Builds what a plain build of this tree builds for bin/; the exit status.
int BuildGameInBin() {
    const std::string command = std::string("\"") + TANDREL_CMAKE + "\" --build \"" + TANDREL_BUILD_DIR +
                                "\" --target tandrel_in_bin >/dev/null 2>&1";
    return std::system(command.c_str());
}

TEST(GameInBin, ABuildWithNothingToLinkStillReplacesAnotherTreesGameEvenWhileThatOneRuns) {
#if !TANDREL_PUTS_GAME_IN_BIN
    GTEST_SKIP() << "an instrumented build keeps its game in its own tree";
#endif
    const fs::path played(TANDREL_PLAYED_GAME);
    // Another tree's game, left in bin/ and being played: a stand-in program that waits.
    const fs::path standIn = played.string() + ".other";
    fs::copy_file("/bin/sleep", standIn, fs::copy_options::overwrite_existing);
    fs::rename(standIn, played);
    ChildProcess running({played.string(), "60"}, {});
    ASSERT_TRUE(running.Running());
    ASSERT_NE(ReadWholeFile(played), ReadWholeFile(TANDREL_BINARY));

    EXPECT_EQ(BuildGameInBin(), 0);

    EXPECT_TRUE(ReadWholeFile(played) == ReadWholeFile(TANDREL_BINARY)) << "bin/ does not hold this tree's game";
    EXPECT_TRUE(running.Running()) << "the game being played lost its file";
}

}  // namespace

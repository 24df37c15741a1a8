/*
 * Checks how best times are loaded, compared and saved, where a longer time is the better one.
 * Each test prepares the scores file, calls Load on the shared BestTimes instance, makes offers,
 * then compares Best with the text on disk. The fixture clears the file but not the instance, so a
 * test has to call Load before it relies on what the table holds.
 */
#include "gameplay/BestTimes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/CapturedLog.h"

namespace {

namespace fs = std::filesystem;

const char* const kArena = "topdowntest01.tmx";

// The scores file in a folder of the test's own.
const std::string& File() {
    // The process id keeps test processes running at the same time out of each other's folder; the
    // static builds the path once, so every helper sees the same one.
    static const std::string file = [] {
        const fs::path folder = fs::temp_directory_path() / ("tandrel-best-times-" + std::to_string(getpid()));
        return (folder / "scores.txt").string();
    }();
    return file;
}

std::string Contents() {
    std::ifstream in(File());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void Write(const std::string& text) {
    // Replaces the whole file. The temporary stream closes at the end of the statement, so the
    // text is on disk before a following Load.
    std::ofstream(File()) << text;
}

// Each test's own tree and log; the table of times starts from its file.
class BestTimesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the folder is made; the file is removed so that a test starts without one unless it
        // writes it.
        fs::create_directories(fs::path(File()).parent_path());
        fs::remove(File());
    }
    void TearDown() override { fs::remove_all(fs::path(File()).parent_path()); }

    CapturedLog log;
    BestTimes* times = BestTimes::Instance();
};

TEST_F(BestTimesTest, WithoutAFileNoMapHasABestAndTheFirstTimeIsOneAndSavedToComeBackNextRun) {
    times->Load(File());
    EXPECT_FALSE(times->Best(kArena));
    EXPECT_FALSE(fs::exists(File())) << "loading writes nothing";

    EXPECT_TRUE(times->Offer(kArena, 42.125f));

    EXPECT_EQ(Contents(), "topdowntest01.tmx = 42.125\n");
    // Loading again takes the best from the file just saved, as the next run would.
    times->Load(File());
    ASSERT_TRUE(times->Best(kArena));
    EXPECT_FLOAT_EQ(*times->Best(kArena), 42.125f);
    EXPECT_EQ(log.Count(std::string(CapturedLog::kStamp) + "[INFO][BestTimes]New best time on topdowntest01.tmx: 42.125 s"), 1);
}

TEST_F(BestTimesTest, OnlyALongerTimeBeatsTheBestAndEachMapKeepsItsOwn) {
    Write("topdowntest01.tmx = 30.000\nring.tmx = 5.000\n");
    times->Load(File());
    struct Case {
        float offered;
        bool beats;
    };
    // An equal time does not win: 30 against 30 is refused, while 30.001 is taken. The winning
    // case comes last because it rewrites the file that the earlier cases reload.
    for (const Case c : {Case{29.9f, false}, Case{30.f, false}, Case{30.001f, true}}) {
        SCOPED_TRACE(c.offered);
        times->Load(File());
        EXPECT_EQ(times->Offer(kArena, c.offered), c.beats);
        EXPECT_FLOAT_EQ(*times->Best(kArena), c.beats ? c.offered : 30.f);
    }
    EXPECT_FLOAT_EQ(*times->Best("ring.tmx"), 5.f) << "another map's best";
    EXPECT_FALSE(times->Best("maze.tmx"));
    EXPECT_EQ(Contents(), "topdowntest01.tmx = 30.001\nring.tmx = 5.000\n") << "the other line kept as it was";
}

TEST_F(BestTimesTest, AValueThatIsNoTimeIsWarnedAboutCountsAsNoneAndTheNextTimeReplacesIt) {
    // Covers text, a negative, words that number parsers may accept, a number with a trailing
    // letter, and nothing after the equals sign.
    for (const char* value : {"abc", "-1", "nan", "inf", "12.5x", ""}) {
        SCOPED_TRACE(value);
        Write("# best times\nring.tmx = 5.000\ntopdowntest01.tmx = " + std::string(value) + "\n");
        const std::string warning = std::string(CapturedLog::kStamp) +
                                    "[WARNING][BestTimes]The best time for topdowntest01.tmx on line 3 of " +
                                    fs::absolute(File()).lexically_normal().string() + " is no time (" + value +
                                    "); it counts as none";
        // The log lasts for the whole loop, so the count is taken as a difference around this one
        // Load.
        const long before = log.Count(warning);

        times->Load(File());

        EXPECT_EQ(log.Count(warning), before + 1);
        EXPECT_FALSE(times->Best(kArena));
        EXPECT_FLOAT_EQ(*times->Best("ring.tmx"), 5.f);
        EXPECT_TRUE(times->Offer(kArena, 0.5f)) << "any time beats none";
        EXPECT_EQ(Contents(), "# best times\nring.tmx = 5.000\ntopdowntest01.tmx = 0.500\n");
    }
}

TEST_F(BestTimesTest, AReadOnlyFileIsLeftAsItIsAndTheBestStillCountsForThisRun) {
    Write("topdowntest01.tmx = 1.000\n");
    chmod(File().c_str(), 0444);
    times->Load(File());

    // The offer still reports a new best although the file cannot be written: 2 beats 1 in memory
    // while the disk keeps 1.000.
    EXPECT_TRUE(times->Offer(kArena, 2.f));

    EXPECT_FLOAT_EQ(*times->Best(kArena), 2.f);
    EXPECT_EQ(Contents(), "topdowntest01.tmx = 1.000\n");
    chmod(File().c_str(), 0644);
}

TEST_F(BestTimesTest, AMapWhoseNameCannotBeAKeyKeepsItsBestForThisRunOnly) {
    times->Load(File());

    // The space is what sets this name apart from the maps that are saved; the offer succeeds but
    // no file appears.
    EXPECT_TRUE(times->Offer("my arena.tmx", 3.f));

    EXPECT_FLOAT_EQ(*times->Best("my arena.tmx"), 3.f);
    EXPECT_FALSE(fs::exists(File()));
}

}  // namespace

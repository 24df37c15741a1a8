/*
 * Counts frames into a file through FrameProbe and reads the count back by path, as another
 * process would. Read gives no value when the file is missing or too short, which is kept apart
 * from a count of zero.
 */
#include "app/FrameProbe.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/CapturedLog.h"
#include "support/TempGameTree.h"

TEST(FrameProbe, AnotherReaderSeesEveryFrameCountedFromZeroInAFreshFile) {
    const TempGameTree tree;
    const std::string path = (tree.root() / "frames").string();
    EXPECT_FALSE(FrameProbe::Read(path)) << "a count before the game made its file";
    {
        FrameProbe earlier(path);
        earlier.CountFrame();
        earlier.CountFrame();
        // Read while the probe is still alive: a count must be visible at once, not only after the
        // file is closed.
        EXPECT_EQ(FrameProbe::Read(path), 2u);
    }
    // A game started again starts again from nothing.
    FrameProbe probe(path);
    EXPECT_EQ(FrameProbe::Read(path), 0u);
    // 300 is more than one byte can hold, so a carry into the next byte is tested too.
    for (int frame = 0; frame < 300; ++frame) {
        probe.CountFrame();
    }
    EXPECT_EQ(FrameProbe::Read(path), 300u);
}

TEST(FrameProbe, WithoutAPathNothingIsCountedAndAFileThatCannotBeMadeIsWarnedAbout) {
    const CapturedLog log;
    const TempGameTree tree;
    FrameProbe none("");
    none.CountFrame();
    // The parent folder is missing, so the file cannot be created.
    const std::string unmakeable = (tree.root() / "no-such-folder" / "frames").string();
    FrameProbe lost(unmakeable);
    lost.CountFrame();

    EXPECT_FALSE(std::filesystem::exists(unmakeable));
    EXPECT_EQ(log.Count(std::string(CapturedLog::kStamp) + "[WARNING][FrameProbe]Couldn't keep the frame count in " +
                        unmakeable),
              1);
    // Counts the probe's lines of every level, so that a message from the empty path would show as
    // a second line.
    long probeLines = 0;
    for (const std::string& line : log.Lines()) {
        probeLines += line.find("[FrameProbe]") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(probeLines, 1) << "the empty path said something";
}

TEST(FrameProbe, AFileTooShortToHoldACountReadsAsNoCount) {
    const TempGameTree tree;
    tree.WriteFile("frames", "1234");
    EXPECT_FALSE(FrameProbe::Read((tree.root() / "frames").string()));
}

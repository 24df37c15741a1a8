// Every asset generator, run twice into empty directories: both runs must write
// the same files, byte for byte, and those must be the files the game ships.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TextLines.h"

namespace fs = std::filesystem;

namespace {

// The screens take a few seconds to paint; a loaded CI machine may take far longer.
const auto kGeneratorTimeout = std::chrono::minutes(4);

std::vector<std::string> Generators() {
    std::vector<std::string> paths;
    std::istringstream list(TANDREL_ASSET_GENERATORS);
    for (std::string path; std::getline(list, path, ',');) {
        paths.push_back(path);
    }
    return paths;
}

// Every file under `root`, by its path relative to it, with its bytes.
std::map<std::string, std::string> FilesUnder(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            files[fs::relative(entry.path(), root).generic_string()] = ReadWholeFile(entry.path());
        }
    }
    return files;
}

class AssetGenerator : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        scratch = fs::temp_directory_path() / ("tandrel-generators-" + std::to_string(::getpid()));
        fs::remove_all(scratch);
        fs::create_directories(scratch);
    }
    void TearDown() override { fs::remove_all(scratch); }

    // Runs the generator into a new directory and returns what it wrote.
    std::map<std::string, std::string> Run(const std::string& runName) {
        const fs::path out = scratch / runName;
        ChildProcess::Options options;
        options.stdoutPath = (scratch / (runName + ".out")).string();
        options.stderrPath = (scratch / (runName + ".err")).string();
        ChildProcess generator({GetParam(), out.string()}, options);
        const std::optional<int> status = generator.WaitForExit(kGeneratorTimeout);
        EXPECT_EQ(status, std::optional<int>(0)) << GetParam() << " failed: " << ReadWholeFile(options.stderrPath);
        return fs::exists(out) ? FilesUnder(out) : std::map<std::string, std::string>{};
    }

    fs::path scratch;
};

TEST_P(AssetGenerator, WritesTheShippedFilesByteForByteOnEveryRun) {
    const auto first = Run("first");
    const auto second = Run("second");
    ASSERT_FALSE(first.empty()) << GetParam() << " wrote nothing";

    const fs::path shipped = fs::path(TANDREL_SOURCE_DIR) / "assets";
    for (const auto& [file, bytes] : first) {
        const auto again = second.find(file);
        ASSERT_NE(again, second.end()) << file << " was written only by the first run";
        EXPECT_TRUE(again->second == bytes) << file << " differs between two runs";
        EXPECT_TRUE(ReadWholeFile(shipped / file) == bytes)
            << "assets/" << file << " is not what the generator writes; regenerate the assets";
    }
    EXPECT_EQ(first.size(), second.size()) << "the second run wrote files the first did not";
}

// A regular file where the assets directory's parent should be: nothing can be written.
TEST_P(AssetGenerator, FailsSayingWhatItCouldNotWriteWhenTheDirectoryCannotBeMade) {
    const fs::path blocker = scratch / "not-a-directory";
    std::ofstream(blocker) << "in the way";
    ChildProcess::Options options;
    options.stderrPath = (scratch / "blocked.err").string();
    ChildProcess generator({GetParam(), (blocker / "assets").string()}, options);
    EXPECT_EQ(generator.WaitForExit(kGeneratorTimeout), std::optional<int>(1));
    EXPECT_NE(ReadWholeFile(options.stderrPath).find("cannot write"), std::string::npos)
        << ReadWholeFile(options.stderrPath);
}

std::string GeneratorName(const ::testing::TestParamInfo<std::string>& info) {
    return fs::path(info.param).filename().string();
}

INSTANTIATE_TEST_SUITE_P(Tools, AssetGenerator, ::testing::ValuesIn(Generators()), GeneratorName);

}  // namespace

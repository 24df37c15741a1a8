/*
 * Has Tiled's tmxrasterizer draw a map and compares the result pixel by pixel with a picture from
 * the game. A caller finds the program on the PATH, or reports it missing, then has the map drawn
 * and counts the differences. Explanations go into a string parameter that is written only when
 * something failed or differed.
 */
#include "support/TiledReference.h"

#include <chrono>
#include <cstdlib>
#include <sstream>

#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "support/TextLines.h"

namespace fs = std::filesystem;

namespace {

const auto kRasterizerTimeout = std::chrono::seconds(120);

// to_string prints the channels as numbers, where streaming a Uint8 would print characters.
std::string Describe(sf::Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

// The tolerance applies to each channel by itself, alpha included: with 2, a red of 10 is close to
// 12 but not to 13, however well the other channels match.
bool Close(sf::Color a, sf::Color b, int tolerance) {
    const auto near = [tolerance](sf::Uint8 x, sf::Uint8 y) { return std::abs(int(x) - int(y)) <= tolerance; };
    return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b) && near(a.a, b.a);
}

}  // namespace

const char* const kWithoutTiled = "TANDREL_WITHOUT_TILED";

// Both outcomes end only this function at most, not the test that called it, so the caller has to
// return by itself afterwards.
void MissingTiled(const std::string& missing) {
    const char* allowed = std::getenv(kWithoutTiled);
    // A variable set to an empty string counts as not set.
    if (allowed && *allowed) {
        GTEST_SKIP() << missing << " is not installed (skipped, as " << kWithoutTiled << " is set)";
    }
    ADD_FAILURE() << missing << " is not installed, and the test needs it: run scripts/install-deps.sh, or set "
                  << kWithoutTiled << "=1 to skip the tests that compare with Tiled";
}

std::optional<fs::path> FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream directories(path ? path : "");
    for (std::string directory; std::getline(directories, directory, ':');) {
        const fs::path candidate = fs::path(directory) / name;
        // An empty PATH entry is passed over instead of being taken as the current directory. The
        // first match in PATH order wins.
        if (!directory.empty() && fs::exists(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

bool RasterizeWithTiled(const fs::path& rasterizer, const fs::path& map, const std::vector<std::string>& layers,
                        const fs::path& workDirectory, sf::Image& picture, std::string& why) {
    // For arena.tmx the files are arena.tiled.png and arena.tiled.log, so maps with the same stem
    // need separate work directories to keep both results.
    const std::string stem = map.stem().string();
    const fs::path output = workDirectory / (stem + ".tiled.png");
    const fs::path messages = workDirectory / (stem + ".tiled.log");
    std::vector<std::string> arguments = {rasterizer.string(), "--no-smoothing"};
    for (const std::string& layer : layers) {
        // Each layer gets its own --show-layer; with an empty list the option is left out
        // altogether.
        arguments.insert(arguments.end(), {"--show-layer", layer});
    }
    arguments.insert(arguments.end(), {map.string(), output.string()});
    ChildProcess::Options options;
    // Qt's offscreen platform lets the tool run without a display.
    options.environment = {"QT_QPA_PLATFORM=offscreen"};
    options.stderrPath = messages.string();
    ChildProcess run(arguments, options);
    // A time-out gives an empty status, which also differs from 0 and is reported as a failure.
    if (run.WaitForExit(kRasterizerTimeout) != 0) {
        why = "tmxrasterizer failed: " + ReadWholeFile(messages);
        return false;
    }
    if (!picture.loadFromFile(output.string())) {
        why = "tmxrasterizer wrote no picture: " + ReadWholeFile(messages);
        return false;
    }
    return true;
}

int DifferingPixels(const sf::Image& drawn, const sf::Image& expected, int tolerance, std::string& first) {
    if (drawn.getSize() != expected.getSize()) {
        first = "the pictures differ in size";
        // One more than the larger picture has pixels, so it exceeds any count that a comparison
        // at that size could give: 64x64 against 32x32 returns 4097.
        return static_cast<int>(std::max(drawn.getSize().x * drawn.getSize().y,
                                         expected.getSize().x * expected.getSize().y)) +
               1;
    }
    int differing = 0;
    for (unsigned y = 0; y < drawn.getSize().y; ++y) {
        for (unsigned x = 0; x < drawn.getSize().x; ++x) {
            const sf::Color game = drawn.getPixel(x, y);
            const sf::Color tiled = expected.getPixel(x, y);
            // && leaves the count alone for close pixels, and the post-increment yields 0 only at
            // the first mismatch. The scan goes row by row, so `first` describes the leftmost
            // mismatch in the topmost differing row, and stays untouched if there is none.
            if (!Close(game, tiled, tolerance) && differing++ == 0) {
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + "): game " + Describe(game) +
                        ", expected " + Describe(tiled);
            }
        }
    }
    return differing;
}

/*
 * Plays the game binary as a child process in its own display session and temporary tree. Input
 * goes in through xdotool; what happened comes back through the game's log, its stderr file, a
 * frame counter file and pictures of the window. Since the game runs on its own clock, the methods
 * poll for an effect until a timeout instead of sleeping for a fixed time. Methods that wait for a
 * key's log line count such lines before they act.
 */
#include "support/PlayedGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/FrameProbe.h"
#include "states/ArenaChooser.h"
#include "support/TextLines.h"
#include "support/WaitUntil.h"

namespace {
const char* const kStandardError = "stderr.txt";
const char* const kFrameProbeFile = "frames";
// Screen pixels pass through the X server's 24-bit colour unchanged; a little
// room covers blending at anti-aliased edges.
const int kColourTolerance = 6;
const std::size_t kLinesShownOnFailure = 40;

std::string LastLines(const std::string& text, std::size_t count) {
    const auto lines = LinesOf(text);
    std::string last;
    for (std::size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i) {
        last += lines[i] + "\n";
    }
    return last;
}
}  // namespace

PlayedGame::PlayedGame(const std::string& settings, const std::function<void(const TempGameTree&)>& prepare,
                       const std::string& audioDrivers, const std::vector<std::string>& arguments) {
    const auto binary = tree.CopyShippedBinary();
    tree.CopyShippedAssets();
    tree.WriteFile("config/settings.txt", settings);
    // Runs after the shipped files and settings are in place, so it can replace them, and before
    // the game starts and can read them.
    if (prepare) {
        prepare(tree);
    }
    std::vector<std::string> commandLine{binary.string()};
    commandLine.insert(commandLine.end(), arguments.begin(), arguments.end());
    // The game is started last, with the frame counter's path passed in its environment; Frames
    // reads the same file.
    game = std::make_unique<ChildProcess>(
        commandLine,
        ChildProcess::Options{{session.environment(), "ALSOFT_DRIVERS=" + audioDrivers,
                               std::string(FrameProbe::kVariable) + "=" + (tree.root() / kFrameProbeFile).string()},
                              "/dev/null",
                              (tree.root() / kStandardError).string()});
}

PlayedGame::~PlayedGame() {
    // Members are destroyed only after this body ends, so the tree with the log and stderr can
    // still be read here. The whole log goes to the test temp folder because the tree is
    // temporary.
    if (!::testing::Test::HasFailure()) {
        return;
    }
    const std::string keptLog = ::testing::TempDir() + "tandrel-failed-" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log";
    std::ofstream(keptLog) << Log();
    std::cout << "The played game after " << Frames() << " frames; its whole log is in " << keptLog
              << ", and this is its end:\n"
              << LastLines(Log(), kLinesShownOnFailure) << "and the end of its stderr:\n"
              << LastLines(Errors(), kLinesShownOnFailure) << std::flush;
}

bool PlayedGame::WaitForWindow() const {
    // Keys reach the window that has focus, so its mere presence is not enough. Each wait has its
    // own timeout.
    return session.WaitForWindow("Tandrel", kTimeout) && session.WaitForFocus("Tandrel", kTimeout);
}

std::vector<std::string> PlayedGame::LogLines() const {
    return LinesOf(tree.ReadLog());
}

bool PlayedGame::LogShows(const std::string& end, std::chrono::milliseconds timeout) const {
    // The log is read again on each poll, so lines written while waiting are seen. A line from
    // before the call also satisfies it.
    return WaitUntil([&] { return HasLineEndingWith(LogLines(), end); }, timeout);
}

long PlayedGame::LogCount(const std::string& end) const {
    long count = 0;
    for (const auto& line : LogLines()) {
        count += EndsWith(line, end) ? 1 : 0;
    }
    return count;
}

std::string PlayedGame::Errors() const {
    return ReadWholeFile(tree.root() / kStandardError);
}

bool PlayedGame::HoldUntil(const std::string& key, const std::function<bool()>& done) const {
    if (session.Run("xdotool keydown " + key) != 0) {
        return false;
    }
    const bool held = WaitUntil(done, kTimeout);
    // Sent even when the wait has timed out, so that the key does not stay down for the steps that
    // follow.
    session.Run("xdotool keyup " + key);
    return held;
}

namespace {

std::string InputLine(const std::string& change, const std::string& keyName) {
    // For "Pressed" and "W" this gives "[INFO][InputManager]Pressed key W", which is matched
    // against the ends of log lines.
    return "[INFO][InputManager]" + change + " key " + keyName;
}

}  // namespace

bool PlayedGame::PressSeen(const std::string& key, const std::string& keyName) const {
    const std::string line = InputLine("Pressed", keyName);
    // Counted before the key goes down: with two such lines already there, only a third ends the
    // wait. Counting afterwards could include the new line and wait in vain.
    const long before = LogCount(line);
    return session.Run("xdotool keydown " + key) == 0 && WaitUntil([&] { return LogCount(line) > before; }, kTimeout);
}

bool PlayedGame::ReleaseSeen(const std::string& key, const std::string& keyName) const {
    const std::string line = InputLine("Released", keyName);
    const long before = LogCount(line);
    return session.Run("xdotool keyup " + key) == 0 && WaitUntil([&] { return LogCount(line) > before; }, kTimeout);
}

bool PlayedGame::Tap(const std::string& key, const std::string& keyName) const {
    if (!PressSeen(key, keyName)) {
        // No release to wait for; the key is let go all the same.
        session.Run("xdotool keyup " + key);
        return false;
    }
    return ReleaseSeen(key, keyName);
}

bool PlayedGame::HoldUntilThenRelease(const std::string& key, const std::string& keyName,
                                      const std::function<bool()>& done) const {
    const std::string line = InputLine("Released", keyName);
    // HoldUntil lets the key go itself, so the count has to be taken before it runs. If the
    // condition is never met, the release is not waited for.
    const long before = LogCount(line);
    return HoldUntil(key, done) && WaitUntil([&] { return LogCount(line) > before; }, kTimeout);
}

long PlayedGame::Frames() const {
    // Counts as 0 while the probe file has no value to read, such as before the game's first
    // frame.
    return static_cast<long>(FrameProbe::Read((tree.root() / kFrameProbeFile).string()).value_or(0));
}

bool PlayedGame::WaitFrames(long frames) const {
    const long start = Frames();
    // Relative to the current count: called at frame 120 with 10, it returns once frame 130 is
    // reached.
    return WaitUntil([&] { return Frames() >= start + frames; }, kTimeout);
}

bool PlayedGame::PointAt(int x, int y) const {
    // Callers give positions within the window, while xdotool moves in screen coordinates. The
    // origin is asked for each time, so a moved window is still hit.
    const sf::Vector2i origin = WindowOrigin(session);
    return session.Run("xdotool mousemove " + std::to_string(origin.x + x) + " " + std::to_string(origin.y + y)) == 0;
}

bool PlayedGame::Click(int x, int y) const {
    return PointAt(x, y) && session.Run("xdotool click 1") == 0;
}

bool PlayedGame::WaitForPicture(const std::function<bool(const WindowPicture&)>& shows,
                                std::unique_ptr<WindowPicture>& picture, std::chrono::milliseconds timeout) const {
    // The leading :: selects the free function; without it the name would mean this member.
    return ::WaitForPicture(session, shows, picture, timeout);
}

std::optional<int> PlayedGame::WaitForExit() {
    return game->WaitForExit(kTimeout);
}

sf::Image ShippedImage(const std::string& relativePath) {
    sf::Image image;
    // Read from the source tree, so it stays the reference even when a test has altered the copy
    // in its game tree.
    image.loadFromFile((std::filesystem::path(TANDREL_SOURCE_DIR) / "assets" / relativePath).string());
    return image;
}

// Clears the chooser's area and a margin of 3 pixels to transparent, which makes ShareShown leave
// those pixels out. The bounds are clamped to the picture because setPixel does not check them.
sf::Image MenuPictureAroundTheChooser() {
    sf::Image picture = ShippedImage("Screens/Mainscreen.png");
    const sf::FloatRect box = ArenaChooser::Area();
    const int margin = 3;
    const int right = std::min(static_cast<int>(box.left + box.width) + margin, static_cast<int>(picture.getSize().x));
    const int bottom = std::min(static_cast<int>(box.top + box.height) + margin, static_cast<int>(picture.getSize().y));
    for (int y = std::max(0, static_cast<int>(box.top) - margin); y < bottom; ++y) {
        for (int x = std::max(0, static_cast<int>(box.left) - margin); x < right; ++x) {
            picture.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), sf::Color::Transparent);
        }
    }
    return picture;
}

// Returns the matching share of the opaque pixels compared, from 0 to 1, with the image's top left
// corner expected at the given window position. The step must be positive or the loops never end,
// and a picture that is not empty needs at least 3 pixels each way for the edge pass.
double ShareShown(const WindowPicture& picture, const sf::Image& image, sf::Vector2i at, int step) {
    const int width = static_cast<int>(image.getSize().x);
    const int height = static_cast<int>(image.getSize().y);
    long compared = 0;
    long shown = 0;
    const auto compare = [&](int x, int y) {
        const sf::Color expected = image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
        if (expected.a != 255) {
            return;
        }
        ++compared;
        shown += Near(picture.At(at + sf::Vector2i(x, y)), expected, kColourTolerance) ? 1 : 0;
    };
    for (int y = 0; y < height; y += step) {
        for (int x = 0; x < width; x += step) {
            compare(x, y);
        }
    }
    // The edges, where a border would be drawn.
    for (int inset = 0; inset < 3; ++inset) {
        for (int x = 0; x < width; ++x) {
            compare(x, inset);
            compare(x, height - 1 - inset);
        }
        for (int y = 0; y < height; ++y) {
            compare(inset, y);
            compare(width - 1 - inset, y);
        }
    }
    // An image without opaque pixels counts as not shown, which also avoids dividing by zero.
    return compared == 0 ? 0.0 : static_cast<double>(shown) / static_cast<double>(compared);
}

#pragma once

#include <SFML/Graphics/Image.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempGameTree.h"
#include "support/WindowPicture.h"
#include "support/XSession.h"

// The real game played as a player would: started from a throw-away copy of
// bin, config and assets with its own settings file, on a private X server
// with a window manager and silent audio, driven with xdotool. Every wait is
// for a condition, with a time-out generous enough for a slow machine.
class PlayedGame {
public:
    static constexpr std::chrono::seconds kTimeout{90};

    // `prepare` may change the tree (remove an asset, break the map) before the start.
    // `audioDrivers` is what OpenAL may play through (ALSOFT_DRIVERS): "null" is
    // silent, "none" leaves no sound device to open.
    // `arguments` follow the program's name on its command line.
    explicit PlayedGame(const std::string& settings, const std::function<void(const TempGameTree&)>& prepare = {},
                        const std::string& audioDrivers = "null", const std::vector<std::string>& arguments = {});
    // After a failed check, prints the end of the game's log and stderr: often all a CI run leaves to go on.
    ~PlayedGame();
    PlayedGame(const PlayedGame&) = delete;
    PlayedGame& operator=(const PlayedGame&) = delete;

    // Waits until the game's window shows and has the keyboard focus.
    bool WaitForWindow() const;
    // Waits for a log line ending with `end`.
    bool LogShows(const std::string& end, std::chrono::milliseconds timeout = kTimeout) const;
    // How many log lines end with `end`.
    long LogCount(const std::string& end) const;
    std::vector<std::string> LogLines() const;
    std::string Log() const { return tree.ReadLog(); }
    std::string Errors() const;

    // Holds an xdotool key name down until `done` holds (or the time-out), then lets it go; whether it held.
    bool HoldUntil(const std::string& key, const std::function<bool()>& done) const;
    // The keys below are watched ones (bound, or fixed for player 1): `key` as xdotool names it,
    // `keyName` as the game does. Each waits for the game's own line for the press or the release.
    // Puts the key down and waits until a frame has taken it as pressed; it stays down.
    bool PressSeen(const std::string& key, const std::string& keyName) const;
    // Lets the key go and waits until a frame has taken it as released, so that the next press
    // is a press of its own.
    bool ReleaseSeen(const std::string& key, const std::string& keyName) const;
    // Both, one after the other.
    bool Tap(const std::string& key, const std::string& keyName) const;
    // As HoldUntil, and then waits until a frame has taken the key as released.
    bool HoldUntilThenRelease(const std::string& key, const std::string& keyName, const std::function<bool()>& done) const;
    // Player 1's Space tapped.
    bool TapSpace() const { return Tap("space", "Space"); }
    // The frames the game has finished so far, from its frame probe; 0 before the first.
    long Frames() const;
    // Waits until `frames` more frames have gone by.
    bool WaitFrames(long frames) const;
    bool PointAt(int x, int y) const;
    bool Click(int x, int y) const;
    // Keeps taking screenshots until one shows what `shows` asks for.
    bool WaitForPicture(const std::function<bool(const WindowPicture&)>& shows,
                        std::unique_ptr<WindowPicture>& picture,
                        std::chrono::milliseconds timeout = kTimeout) const;
    std::optional<int> WaitForExit();

    XSession session{true};
    TempGameTree tree;
    std::unique_ptr<ChildProcess> game;
};

// A picture shipped under assets/, e.g. "Screens/Mainscreen.png".
sf::Image ShippedImage(const std::string& relativePath);
// The menu picture as the menu shows it around the arena chooser: the
// chooser's box is left transparent, so comparisons skip it.
sf::Image MenuPictureAroundTheChooser();

// What share of the opaque pixels of `image`, sampled every `step` pixels and
// along its four edges, the window shows (within a small tolerance) with the
// image's top-left corner at `at`.
double ShareShown(const WindowPicture& picture, const sf::Image& image, sf::Vector2i at, int step = 5);

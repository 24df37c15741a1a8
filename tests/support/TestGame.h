#pragma once

#include <SFML/System/Vector2.hpp>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Game.h"
#include "states/ScreenNames.h"
#include "support/TempGameTree.h"

// The game for tests, benchmarks and fuzzers, started through Game's own
// start-up phases. Made without options it only points at the managers and
// enters a state that does nothing, so single frames can run through
// Game::Update (and, once a window is open, Game::Draw). With a map it starts the whole game in a
// temporary game tree: log, settings, window, assets, level, components, the
// first state. The window connects to the display as soon as it exists, so
// a display (see UsePrivateDisplay, or xvfb-run) must be in place first.
class TestGame {
public:
    static constexpr unsigned int kWindowSize = 64;
    static constexpr float kFrameSeconds = 1.f / 60.f;
    // Larger than the field each way: unscaled, widgets take clicks in field
    // coordinates one to one (a smaller window fits them to itself), and scaled,
    // the view still differs from one to one.
    static constexpr unsigned int kRoomyWidth = 2000;
    static constexpr unsigned int kRoomyHeight = 1200;

    struct Options {
        sf::Vector2u window{kWindowSize, kWindowSize};
        // Lines of the shipped settings file given new values, by key ("players", "4");
        // a key the file lacks is added at its end.
        std::vector<std::pair<std::string, std::string>> settings;
        // The map the level is built from, in the maps folder; empty starts no game.
        std::string map;
        std::string firstState = Screen::kMainMenu;
        // The time of day every log line is stamped with.
        std::optional<std::tm> clock;
    };

    // Frames only.
    TestGame();
    // The whole start-up; throws std::runtime_error, with the log, when a phase fails.
    explicit TestGame(const Options& options);
    TestGame(const TestGame&) = delete;
    TestGame& operator=(const TestGame&) = delete;

    // A window of another size (small unless told), with an empty GUI bound to it.
    void OpenWindow(unsigned int width = kWindowSize, unsigned int height = kWindowSize);
    // One frame's work after the events.
    void Frame(float seconds = kFrameSeconds);
    // Takes the level down and builds it again from the same map, components
    // started; throws like the start-up.
    void RebuildLevel();
    // The whole of the log so far.
    std::string Log() const;

    std::unique_ptr<TempGameTree> tree;
    Game game;

private:
    void Require(bool phase, const char* what) const;

    std::string mapPath;
};

// The shipped settings for all four players, as the arena's tests play.
TestGame::Options FourPlayerArena();

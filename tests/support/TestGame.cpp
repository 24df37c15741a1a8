/*
 * Takes Game through its start-up phases one at a time and turns a failed one into an exception
 * that carries the log. The temporary tree comes first because it sets the working directory, and
 * it is filled with assets and settings before the phases that load them. Frame and RebuildLevel
 * then work on the running game. Without options there is no tree, so the log is empty.
 */
#include "support/TestGame.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "assets/AssetManager.h"
#include "core/Debug.h"
#include "core/SettingsManager.h"
#include "gui/GuiManager.h"

namespace {

const char* const kIdleState = Screen::kDeath;

bool SetsKey(const std::string& line, const std::string& key) {
    // rfind from position 0 tests only for a prefix. The second test rejects longer keys: for
    // "players", the line "players = 4" has its next other character at index 10, past 7, while
    // "players_x = 4" has it at 7 itself. A line with no value gives npos and still matches.
    return line.rfind(key, 0) == 0 && line.find_first_not_of(" \t=", key.size()) > key.size();
}

std::string ShippedSettingsWith(const std::vector<std::pair<std::string, std::string>>& changes) {
    std::ifstream shipped(std::filesystem::path(TANDREL_SOURCE_DIR) / "config" / "settings.txt");
    std::string settings;
    std::vector<bool> found(changes.size(), false);
    for (std::string line; std::getline(shipped, line);) {
        for (std::size_t i = 0; i < changes.size(); ++i) {
            if (SetsKey(line, changes[i].first)) {
                // The new line is still compared with the changes that follow, so when a key is
                // listed twice the last value wins.
                line = changes[i].first + " = " + changes[i].second;
                found[i] = true;
            }
        }
        settings += line + "\n";
    }
    // Settings the shipped file leaves out go at the end.
    for (std::size_t i = 0; i < changes.size(); ++i) {
        if (!found[i]) {
            settings += changes[i].first + " = " + changes[i].second + "\n";
        }
    }
    return settings;
}

// Outlives the constructor's `options`, since the clock function reads it whenever it is called.
// One value serves the whole process.
std::tm fixedTime{};

}  // namespace

TestGame::TestGame() {
    game.FetchManagers();
    game.EnterState(kIdleState);
}

TestGame::TestGame(const Options& options) : tree(std::make_unique<TempGameTree>()) {
    if (options.clock) {
        fixedTime = *options.clock;
        Debug::localTime = [] { return fixedTime; };
    }
    tree->LinkShippedAssets();
    tree->WriteFile("config/settings.txt", ShippedSettingsWith(options.settings));
    Require(game.LoadSettings(), "the settings do not load");
    // Set after LoadSettings, so that the file's values cannot replace the requested size, and
    // before the window opens.
    SettingsManager::Instance()->width = options.window.x;
    SettingsManager::Instance()->height = options.window.y;
    Require(game.OpenWindow(), "no window opens");
    // The test sets the pace of the frames.
    game.window.setFramerateLimit(0);
    Require(game.LoadAssets(), "the assets do not load");
    // Kept as a member so that RebuildLevel can use the same map.
    mapPath = game.assetManager->mapsPath + options.map;
    Require(game.BuildLevel(mapPath), "the level is not built");
    Require(game.InitComponents(), "a component does not start");
    Require(game.EnterState(options.firstState), "the first state does not start");
}

// A throw from the constructor destroys the tree and its log file with it, so the log's text is
// copied into the message first.
void TestGame::Require(bool phase, const char* what) const {
    if (!phase) {
        throw std::runtime_error(std::string("the game did not start: ") + what + ":\n" + Log());
    }
}

void TestGame::OpenWindow(unsigned int width, unsigned int height) {
    game.window.create(sf::VideoMode(width, height), "Test game");
    GuiManager* guiManager = GuiManager::Instance();
    guiManager->window = &game.window;
    // A fresh Gui each time: widgets added before this call are not carried over.
    guiManager->gui = std::make_shared<Gui>();
    guiManager->gui->setTarget(game.window);
    // Points at the manager's shared_ptr itself, so the game follows if the manager later gets
    // another Gui.
    game.gui = &guiManager->gui;
    game.FetchManagers();
}

void TestGame::Frame(float seconds) {
    game.Update(seconds);
}

// Needs a TestGame made with options, as mapPath is empty otherwise. It enters no state itself.
void TestGame::RebuildLevel() {
    game.TakeDownLevel();
    Require(game.BuildLevel(mapPath), "the level is not built again");
    Require(game.InitComponents(), "a component does not start again");
}

std::string TestGame::Log() const {
    return tree ? tree->ReadLog() : "";
}

TestGame::Options FourPlayerArena() {
    TestGame::Options options;
    options.window = {1920, 1080};
    // Single rounds stepped by each frame's length, as the trace was recorded:
    // a match's countdown would hold the first frames still.
    options.settings = {{"players", "4"}, {"rounds_to_win", "1"}, {"fixed_step", "FALSE"}};
    options.map = "topdowntest01.tmx";
    options.firstState = Screen::kPlay;
    return options;
}

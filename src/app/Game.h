#pragma once

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/System/Clock.hpp>
#include <SFML/System/Time.hpp>
#include <cstdint>
#include <memory>
#include <string>

#include "app/GameFolders.h"
#include "core/FixedStep.h"
#include "replay/Replays.h"
#include "states/AttractMode.h"

class AssetManager;
class GameObjectManager;
class GameStateManager;
class Gui;
class InputManager;
class PhysicsManager;
class RenderManager;
class SettingsManager;
class UpdateManager;

// The application: owns the window, starts every subsystem in order, runs the
// frame loop until the window is closed and shuts down. The managers are
// process-wide singletons that outlive it; it only points at them.
// Start-up is a row of phases, each false when it failed (the log says why);
// Init runs them in order, and tests run them one by one.
class Game {
public:
    Game() = default;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    enum class Outcome { Played, StartFailed, SettingsUnsaved };

    // Starts up, runs frames while the window is open, shuts down. When
    // start-up failed the log says why; settings that could not be saved at
    // the end are reported on standard error and in the log.
    Outcome Run();
    bool Init();

    // Opens the log and reads the settings.
    bool LoadSettings();
    // The window of the settings' size and mode, with the GUI bound to it.
    bool OpenWindow();
    bool LoadAssets();
    // The fixed objects on first call, then the level of the map at
    // `mapPath`, which must have player 1.
    bool BuildLevel(const std::string& mapPath);
    // Lists the arenas and builds the one the `map` setting names, or the
    // shipped first arena (with a warning) when that one is not there or
    // does not build.
    bool BuildChosenLevel();
    // Starts every registered object's components.
    bool InitComponents();
    // Makes the named state current, whatever was current before.
    bool EnterState(const std::string& name);
    // Starts watching `replayFile`, when one was named; false when it is refused.
    bool WatchReplayFile();
    // The reverse of BuildLevel for the level alone, so that another can be
    // built in its place (and its components started).
    void TakeDownLevel();
    // The shipped arena's path.
    std::string ArenaPath() const;
    // Points at the managers; the window's phase does it, and a test that
    // opens a window of its own.
    void FetchManagers();
    // One frame's work after the events: input, physics, objects, state.
    // With the fixed step, as many ticks of it as the frame's time pays for.
    void Update(float frameSeconds);
    void Update(sf::Time frame);
    // One tick of the fixed step.
    void Tick();
    void Draw();
    // False when the settings changed in the game could not be saved.
    bool Shutdown();
    // The views for a window of this size and the screen now shown (see
    // GuiManager::FitView).
    void FitViewToWindow(sf::Vector2u windowSize);
    // One window event, as the frame loop hands each on.
    void HandleEvent(const sf::Event& event);
    // The level of the map last built, built again in its place for `players` players.
    bool RebuildLevelFor(unsigned int players);

    // Where the data, the settings and the log are; the source tree's by default.
    GameFolders folders;
    sf::RenderWindow window;
    sf::Clock clock;
    sf::Time frameTime;
    float deltaTime = 0.f;
    AssetManager* assetManager = nullptr;
    GameObjectManager* gameObjectManager = nullptr;
    GameStateManager* gameStateManager = nullptr;
    InputManager* inputManager = nullptr;
    PhysicsManager* physicsManager = nullptr;
    RenderManager* renderManager = nullptr;
    SettingsManager* settingsManager = nullptr;
    UpdateManager* updateManager = nullptr;
    std::shared_ptr<Gui>* gui = nullptr;
    // The time owed to the simulation with the fixed step, and the ticks run since start-up.
    FixedStep fixedStep;
    std::uint64_t ticks = 0;
    // Every play recorded with the fixed step, and the replay being watched.
    Replays replays;
    // The replay to watch from the start, as the command line named it.
    std::string replayFile;
    // The menu's demo, which builds the level again when it needs more players.
    AttractMode attract{[this](unsigned int players) { return RebuildLevelFor(players); }};

private:
    // The map the level was last built from, by start-up or the arena chooser.
    std::string levelPath;

    // Every build of a level is told to the replays, and kept for the demo's rebuilds.
    void OnLevelBuilt(const std::string& mapPath);

    bool OpenLog();
    // Beside the settings, so an installed game keeps them in the user's folder.
    std::string BestTimesPath() const;
    void CreateWindow();
    void CreateGui();
    void ReleaseObjects();
    bool SaveSettings();

    void RunFrame();
    void HandleEvents();
    // The window's key and focus events, which the keyboard reads cannot see.
    void PassToInput(const sf::Event& event);
    // Input, physics, objects and state over `seconds`: one physics step of
    // that length when `fixedLength`, else as the frame's accumulator asks.
    void Simulate(float seconds, bool fixedLength);
    void RunTicks(std::int64_t frameMicroseconds);
    // Every active object's components; while `frozen`, not those of players, bullets and turrets.
    void UpdateObjects(float frameSeconds, bool frozen);
};

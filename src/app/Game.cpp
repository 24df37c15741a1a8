#include "app/Game.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/FrameProbe.h"
#include "assets/AssetManager.h"
#include "core/Debug.h"
#include "core/SettingsManager.h"
#include "gameplay/BestTimes.h"
#include "gui/GuiManager.h"
#include "input/GamePads.h"
#include "input/InputManager.h"
#include "objects/Component.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "objects/UpdateManager.h"
#include "physics/PhysicsManager.h"
#include "rendering/RenderManager.h"
#include "rendering/SpriteComponent.h"
#include "states/GameState.h"
#include "states/GameStateManager.h"
#include "states/ScreenNames.h"
#include "states/SettingsEffects.h"
#include "world/ArenaList.h"
#include "world/World.h"

namespace {
const char* const kWindowTitle = "Tandrel";
const unsigned int kBitsPerPixel = 32;
}  // namespace

Game::Outcome Game::Run() {
    if (!Init()) {
        // The objects built so far hold the music tracks; left in their
        // cycles they would keep the audio device open past exit; so would
        // tracks opened ahead and never taken.
        ReleaseObjects();
        AssetManager::DropBackgroundLoads();
        return Outcome::StartFailed;
    }
    const char* probePath = std::getenv(FrameProbe::kVariable);
    FrameProbe probe(probePath ? probePath : "");
    while (window.isOpen()) {
        RunFrame();
        probe.CountFrame();
        // What the first frame does not show goes to the card once that frame is out.
        assetManager->UploadHeldPictures();
    }
    return Shutdown() ? Outcome::Played : Outcome::SettingsUnsaved;
}

bool Game::Init() {
    return LoadSettings() && OpenWindow() && LoadAssets() && BuildChosenLevel() && InitComponents() &&
           EnterState(Screen::kMainMenu) && WatchReplayFile();
}

bool Game::LoadSettings() {
    if (!OpenLog()) {
        return false;
    }
    settingsManager = SettingsManager::Instance();
    if (!folders.ProvideSettings()) {
        return false;
    }
    settingsManager->path = folders.settings;
    if (!settingsManager->Load()) {
        return false;
    }
    BestTimes::Instance()->Load(BestTimesPath());
    return true;
}

bool Game::OpenWindow() {
    // Unless started earlier, the full-screen pictures' decoding and the
    // audio's opening start before the window is made, to go on while it is.
    AssetManager::StartBackgroundLoads(folders.assets);
    AssetManager::Instance()->UseAssetsFolder(folders.assets);
    CreateWindow();
    CreateGui();
    FetchManagers();
    // Keys count only while the window has the focus; its focus events follow.
    inputManager->SetFocused(window.hasFocus());
    ApplySettings();
    // Waited for once the assets are loaded, which covers their start.
    GamePads::Instance()->StartOpening();
    return window.isOpen();
}

bool Game::LoadAssets() {
    const bool loaded = assetManager->Init();
    // Without them the game plays on keys; the log says why.
    GamePads::Instance()->Open();
    return loaded;
}

bool Game::BuildLevel(const std::string& mapPath) {
    World::Instance()->BuildFixedObjects();
    if (!World::Instance()->BuildLevel(mapPath) || !World::HasPlayerOne()) {
        return false;
    }
    OnLevelBuilt(mapPath);
    return true;
}

void Game::OnLevelBuilt(const std::string& mapPath) {
    replays.OnLevelBuilt(mapPath);
    levelPath = mapPath;
}

bool Game::BuildChosenLevel() {
    World::Instance()->BuildFixedObjects();
    ArenaList& arenas = *ArenaList::Instance();
    arenas.whenBuilt = [this](const std::string& mapPath) { OnLevelBuilt(mapPath); };
    assetManager->userMapsPath = folders.userMaps;
    arenas.Find(assetManager->mapsPath, folders.userMaps);
    const std::string& wanted = settingsManager->map;
    if (wanted != World::kArenaFile) {
        const auto index = arenas.IndexOf(wanted);
        if (index && arenas.Build(*index)) {
            return true;
        }
        Debug::Log<Game>("The setting map = \"" + wanted + "\" " +
                             (index ? "names a map that cannot be played" : "names no map in the maps folders") +
                             "; " + World::kArenaFile + " is played",
                         LogLevel::Warning);
    }
    if (const auto first = arenas.IndexOf(World::kArenaFile)) {
        return arenas.Build(*first);
    }
    // Says what is wrong with the shipped arena's file.
    return BuildLevel(ArenaPath());
}

bool Game::RebuildLevelFor(unsigned int players) {
    settingsManager->players = players;
    TakeDownLevel();
    return BuildLevel(levelPath) && InitComponents();
}

void Game::TakeDownLevel() {
    World::Instance()->TakeDownLevel();
}

std::string Game::ArenaPath() const {
    return assetManager->mapsPath + World::kArenaFile;
}

std::string Game::BestTimesPath() const {
    return (std::filesystem::path(folders.settings).parent_path() / BestTimes::kFileName).string();
}

bool Game::OpenLog() {
    Debug::logPath = folders.logs;
    return Debug::Init();
}

void Game::CreateWindow() {
    const auto style = settingsManager->fullscreen ? sf::Style::Fullscreen : sf::Style::Default;
    window.create(sf::VideoMode(settingsManager->width, settingsManager->height, kBitsPerPixel), kWindowTitle, style);
    window.setFramerateLimit(settingsManager->fps);
    // A press the window reports is then a real one; held keys are read from the keyboard.
    window.setKeyRepeatEnabled(false);
    Debug::Log<Game>("Window of " + std::to_string(settingsManager->width) + " x " +
                         std::to_string(settingsManager->height) + " pixels, frame-rate limit " +
                         std::to_string(settingsManager->fps) + " (0 is none)",
                     LogLevel::Info);
}

void Game::CreateGui() {
    GuiManager* guiManager = GuiManager::Instance();
    gui = &guiManager->gui;
    guiManager->window = &window;
    guiManager->gui = std::make_shared<Gui>();
    guiManager->gui->setTarget(window);
}

void Game::FitViewToWindow(sf::Vector2u windowSize) {
    GuiManager::FitView(window, **gui, windowSize, gameStateManager && gameStateManager->ArenaShown());
}

void Game::FetchManagers() {
    settingsManager = SettingsManager::Instance();
    gameObjectManager = GameObjectManager::Instance();
    inputManager = InputManager::Instance();
    physicsManager = PhysicsManager::Instance();
    renderManager = RenderManager::Instance();
    updateManager = UpdateManager::Instance();
    assetManager = AssetManager::Instance();
}

bool Game::InitComponents() {
    for (const auto& object : gameObjectManager->gameObjects) {
        if (!object->InitComponents()) {
            return false;
        }
    }
    return true;
}

bool Game::EnterState(const std::string& name) {
    gameStateManager = GameStateManager::Instance();
    replays.Attach(folders.replays, TANDREL_VERSION);
    gameStateManager->AnswerFixedKeys();
    return gameStateManager->Enter(name);
}

bool Game::WatchReplayFile() {
    std::string error;
    return replayFile.empty() || replays.WatchFile(replayFile, error);
}

void Game::RunFrame() {
    HandleEvents();
    frameTime = clock.restart();
    deltaTime = frameTime.asSeconds();
    Update(frameTime);
    Draw();
}

void Game::HandleEvents() {
    sf::Event event;
    while (window.pollEvent(event)) {
        HandleEvent(event);
    }
}

void Game::HandleEvent(const sf::Event& event) {
    if (event.type == sf::Event::Closed) {
        window.close();
    } else if (event.type == sf::Event::Resized) {
        FitViewToWindow({event.size.width, event.size.height});
    }
    if (attract.OnEvent(event)) {
        return;
    }
    const bool watching = replays.Playing();
    if (watching && event.type == sf::Event::KeyPressed) {
        replays.OnKeyPressed(event.key.code);
    } else if (!watching || (event.type != sf::Event::KeyPressed && event.type != sf::Event::KeyReleased)) {
        PassToInput(event);
    }
    (*gui)->handleEvent(event);
}

void Game::PassToInput(const sf::Event& event) {
    switch (event.type) {
        case sf::Event::KeyPressed:
            inputManager->OnWindowKeyPressed(event.key.code);
            break;
        case sf::Event::KeyReleased:
            inputManager->OnWindowKeyReleased(event.key.code);
            break;
        case sf::Event::GainedFocus:
            inputManager->SetFocused(true);
            break;
        case sf::Event::LostFocus:
            inputManager->SetFocused(false);
            break;
        default:
            break;
    }
}

void Game::Update(float frameSeconds) {
    if (settingsManager->fixedStep) {
        RunTicks(std::llround(static_cast<double>(frameSeconds) * 1e6));
    } else {
        Simulate(frameSeconds, false);
    }
}

void Game::Update(sf::Time frame) {
    if (settingsManager->fixedStep) {
        RunTicks(frame.asMicroseconds());
    } else {
        Simulate(frame.asSeconds(), false);
    }
}

// The picture drawn after shows the last tick; time short of a tick waits for the next frame.
void Game::RunTicks(std::int64_t frameMicroseconds) {
    const int due = fixedStep.TicksFor(frameMicroseconds, replays.Speed());
    if (replays.Paused()) {
        return;
    }
    for (int left = due; left > 0; --left) {
        Tick();
    }
}

void Game::Tick() {
    if (!replays.BeginTick()) {
        return;
    }
    ++ticks;
    Simulate(FixedStep::kTickSeconds, true);
}

void Game::Simulate(float seconds, bool fixedLength) {
    // Before the keys are read: a key just pressed ends the menu's demo, and
    // no more. During the demo no key is read at all, so none can act on the
    // menu before its window event ends the demo.
    attract.Update(seconds);
    // A replay steers the players; the keyboard is the playback's.
    if (!replays.Playing() && !attract.Showing()) {
        inputManager->Update();
    }
    GamePads::Instance()->Update();
    gameStateManager->NoticePads();
    if (gameStateManager->PlayPaused()) {
        return;
    }
    if (fixedLength) {
        replays.Steer();
    }
    const bool frozen = gameStateManager->PlayFrozen();
    if (!frozen) {
        if (fixedLength) {
            physicsManager->Step(seconds);
        } else {
            physicsManager->Advance(seconds);
        }
    }
    UpdateObjects(seconds, frozen);
    gameStateManager->currentState->Update(seconds);
}

void Game::UpdateObjects(float frameSeconds, bool frozen) {
    // A frozen arena keeps its players, bullets and turrets still, though each
    // is still shown where it stands (a round's reset leaves the picture to
    // the next update); the music and the hit flashes go on.
    const int standingStill = frozen ? ObjectTag::Player | ObjectTag::Bullet | ObjectTag::Spawner : 0;
    if (!standingStill) {
        updateManager->Update(frameSeconds);
        return;
    }
    updateManager->ForEachActive([&](GameObject& object) {
        if (object.tags & standingStill) {
            if (const auto sprite = object.GetComponent<SpriteComponent>()) {
                sprite->Update(frameSeconds);
            }
            return;
        }
        for (const auto& component : object.components) {
            component->Update(frameSeconds);
        }
    });
}

// The world's drawing covers the whole window, black where nothing is drawn.
void Game::Draw() {
    renderManager->Draw(window);
    GuiManager::Instance()->gui->draw();
    replays.Draw(window);
    window.display();
}

// Components hold their owners, so emptying every component list breaks the
// object-component cycles and lets both go at exit.
void Game::ReleaseObjects() {
    if (!gameObjectManager) {
        return;
    }
    for (const auto& object : gameObjectManager->gameObjects) {
        object->ReleaseComponents();
    }
}

bool Game::Shutdown() {
    // A play still recorded is saved first: the log ends with the shutdown.
    replays.Shutdown();
    ArenaList::Instance()->whenBuilt = nullptr;
    Debug::Log<Game>("Shutdown", LogLevel::Info);
    const bool saved = SaveSettings();
    ReleaseObjects();
    GamePads::Instance()->Close();
    Debug::Close();
    return saved;
}

// The options screen saves as it is left, so this only finds changes when
// that save failed or the window closed on the options screen. The window is
// gone by now, so a failure can only be told on standard error.
bool Game::SaveSettings() {
    SettingsFile& file = settingsManager->file;
    const bool saved = settingsManager->SaveChanges() || file.ReadOnly();
    // Tried once: the file's own destructor must not try again.
    file.modified = false;
    if (!saved) {
        std::cerr << "Tandrel could not save its settings: " << file.Problem() << std::endl;
    }
    return saved;
}

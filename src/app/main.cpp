#include <SFML/System/Err.hpp>
#include <cstdlib>
#include <exception>
#include <iostream>

#include "app/CommandLine.h"
#include "app/DisplayConnection.h"
#include "app/ErrorFilter.h"
#include "app/Game.h"
#include "app/GameFolders.h"
#include "assets/AssetManager.h"
#include "core/Debug.h"

namespace {

// The window object reaches for the display as soon as it exists, so the
// display is reached before the Game is made, and held while it runs; the log
// is opened here to say why there is none.
Game::Outcome RunGame(const GameFolders& folders, const std::string& replayFile) {
    const DisplayConnection display;
    if (!display.IsOpen()) {
        Debug::logPath = folders.logs;
        if (Debug::Init()) {
            Debug::Log<Game>(display.Problem(), LogLevel::Error);
        }
        return Game::Outcome::StartFailed;
    }
    // Making the Game starts the graphics driver (its window), which takes
    // longer than decoding the full-screen pictures or opening the audio:
    // they are done meanwhile.
    AssetManager::StartBackgroundLoads(folders.assets);
    Game game{};
    game.folders = folders;
    game.replayFile = replayFile;
    return game.Run();
}

// Every failure, an unexpected exception included, ends as one Error line in
// the log, its reason on standard error and exit status 1.
int Play(const GameFolders& folders, const std::string& replayFile) {
    // Kept to the end of the process: the music's streaming threads, which may
    // report on sf::err(), stop only when the tracks go at exit.
    static ErrorFilter sfmlErrors(sf::err());
    try {
        switch (RunGame(folders, replayFile)) {
            case Game::Outcome::Played:
                return 0;
            case Game::Outcome::SettingsUnsaved:
                // The shutdown has said why.
                return 1;
            case Game::Outcome::StartFailed:
                break;
        }
        std::cerr << "Tandrel could not start: " << Debug::FailureReport() << std::endl;
        return 1;
    } catch (const std::exception& error) {
        Debug::Log<Game>(std::string("Stopped by an unexpected error: ") + error.what(), LogLevel::Error);
    } catch (...) {
        Debug::Log<Game>("Stopped by an unexpected error", LogLevel::Error);
    }
    std::cerr << "Tandrel stopped: " << Debug::FailureReport() << std::endl;
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLine command(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    switch (command.action) {
    case CommandLine::Action::ShowHelp:
        std::cout << CommandLine::HelpText();
        return 0;
    case CommandLine::Action::ShowVersion:
        std::cout << CommandLine::VersionText();
        return 0;
    case CommandLine::Action::Refuse:
        std::cerr << "tandrel: " << command.refusal << "\n" << CommandLine::kUsage << std::endl;
        return CommandLine::kRefusedStatus;
    case CommandLine::Action::Play:
        break;
    }
    GameFolders folders;
    std::string error;
    if (!GameFolders::Find(GameFolders::OwnExecutable(), std::getenv, folders, error)) {
        std::cerr << "Tandrel could not start: " << error << std::endl;
        return 1;
    }
    if (!command.settingsFile.empty()) {
        folders.UseSettingsFile(command.settingsFile);
    }
    return Play(folders, command.replayFile);
}

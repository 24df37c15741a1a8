#include "app/GameFolders.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/Debug.h"
#include "core/RegularFile.h"

namespace fs = std::filesystem;

namespace {

// Set by the build from the install layout (for example "../share/games/tandrel").
const char* const kDataFromProgram = TANDREL_DATA_FROM_PROGRAM;
const char* const kGameName = "tandrel";
const char* const kSettingsFileName = "settings.txt";
const char* const kTemporarySuffix = ".new";
const char* const kMapsFolderName = "maps";

// A folder with a trailing "/", as the game appends file names to its folders.
std::string AsFolder(const fs::path& path) {
    return (path / "").string();
}

// An XDG base folder: the variable when it holds an absolute path (relative
// ones are to be ignored), else `fallback` under HOME; empty when neither is usable.
fs::path BaseFolder(const GameFolders::Environment& environment, const char* variable, const char* fallback) {
    const char* value = environment(variable);
    if (value && fs::path(value).is_absolute()) {
        return value;
    }
    const char* home = environment("HOME");
    if (home && *home) {
        return fs::path(home) / fallback;
    }
    return {};
}

bool Refuse(const std::string& message) {
    Debug::Log<GameFolders>(message, LogLevel::Error);
    return false;
}

}  // namespace

bool GameFolders::Find(const std::string& executable, const Environment& environment, GameFolders& folders,
                       std::string& error) {
    folders = GameFolders();
    const fs::path userData = BaseFolder(environment, "XDG_DATA_HOME", ".local/share");
    if (!userData.empty()) {
        folders.userMaps = AsFolder(userData / kGameName / kMapsFolderName);
    }
    if (executable.empty()) {
        return true;
    }
    const fs::path data = (fs::path(executable).parent_path() / kDataFromProgram).lexically_normal();
    std::error_code ignored;
    if (!fs::is_directory(data, ignored)) {
        return true;
    }
    const fs::path config = BaseFolder(environment, "XDG_CONFIG_HOME", ".config");
    const fs::path state = BaseFolder(environment, "XDG_STATE_HOME", ".local/state");
    if (config.empty() || state.empty()) {
        error = "no folder for the settings and the log: HOME is not set (nor XDG_CONFIG_HOME and XDG_STATE_HOME)";
        return false;
    }
    folders.assets = AsFolder(data / "assets");
    folders.shippedSettings = (data / "config" / kSettingsFileName).string();
    folders.settings = (config / kGameName / kSettingsFileName).string();
    folders.logs = AsFolder(state / kGameName);
    // Without a data folder the replays keep to the state folder rather than stop the game.
    folders.replays = AsFolder((userData.empty() ? state : userData) / kGameName / "replays");
    return true;
}

std::string GameFolders::OwnExecutable() {
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : executable.string();
}

bool GameFolders::ProvideSettings() const {
    std::error_code error;
    if (shippedSettings.empty() || fs::exists(settings, error)) {
        return true;
    }
    // Only a regular file: a FIFO here would block the start for good.
    RegularFile shipped;
    std::vector<char> bytes;
    if (!shipped.Open(shippedSettings) || !shipped.ReadAll(bytes)) {
        return Refuse("Couldn't read the shipped settings file " + shippedSettings + shipped.Why());
    }
    std::stringstream text;
    text.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const fs::path folder = fs::path(settings).parent_path();
    fs::create_directories(folder, error);
    if (error) {
        return Refuse("Couldn't create the settings folder " + folder.string() + ": " + error.message());
    }
    // Written beside it and renamed into place, so a start cut short leaves
    // no half file that the next start would take for the player's own. The
    // new file gets the user's usual permissions, not the install's.
    const std::string temporary = settings + kTemporarySuffix;
    std::ofstream copy(temporary, std::ios::binary | std::ios::trunc);
    copy << text.str();
    copy.close();
    if (!copy) {
        fs::remove(temporary, error);
        return Refuse("Couldn't write the settings file " + temporary);
    }
    fs::rename(temporary, settings, error);
    if (error) {
        const std::string reason = error.message();
        fs::remove(temporary, error);
        return Refuse("Couldn't create the settings file " + settings + ": " + reason);
    }
    Debug::Log<GameFolders>("Created the settings file " + settings + " from " + shippedSettings, LogLevel::Info);
    return true;
}

void GameFolders::UseSettingsFile(const std::string& file) {
    settings = file;
    shippedSettings.clear();
}

#pragma once

#include <functional>
#include <string>

// Where the game reads its data and keeps the user's settings and log.
//
// Run from a source tree's bin/ (or any folder without the installed data
// beside the program), everything is found as it always was, from the working
// directory: ../assets/, ../config/settings.txt, ../logs/.
//
// Installed, the data lies in the data folder found from the program's own
// location (../share/games/tandrel from games/), so any prefix works; the
// settings, the log and the replays are the user's, in the XDG folders, and
// nothing is written into the install. The user's own maps are looked for in the XDG
// data folder in either layout.
class GameFolders {
public:
    // Reads an environment variable: null when it is not set.
    using Environment = std::function<const char*(const char*)>;

    // The folders for the program at `executable` (empty: the source-tree
    // layout). False, with the reason in `error`, when an installed game finds
    // no folder for the user's files (neither XDG_*_HOME nor HOME usable).
    static bool Find(const std::string& executable, const Environment& environment, GameFolders& folders,
                     std::string& error);
    // The running program's own file as the kernel knows it, not argv[0],
    // which whoever starts the game may set to anything; empty if unreadable.
    static std::string OwnExecutable();

    // A first start of the installed game copies the shipped settings to
    // `settings`; an existing file is left as it is. True when nothing was
    // needed or the copy was made, else false with one Error in the log.
    bool ProvideSettings() const;
    // A settings file the player names: read and saved there, never created.
    void UseSettingsFile(const std::string& file);

    // Each folder ends with "/", as the file names are appended to it.
    std::string assets = "../assets/";
    std::string settings = "../config/settings.txt";
    std::string logs = "../logs/";
    // The recorded replays: installed, in the user's data folder (XDG_DATA_HOME).
    std::string replays = "../replays/";
    // The user's own maps, $XDG_DATA_HOME/tandrel/maps/ (or under HOME's
    // .local/share), in either layout; empty when neither is usable.
    std::string userMaps;
    // The installed default settings; empty when nothing is to be copied.
    std::string shippedSettings;
};

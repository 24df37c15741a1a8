// The game as a player gets it: installed by `cmake --install` (into a
// throw-away folder standing for "/"), started from some other working folder
// by a user whose home is empty, on a private X server with silent audio.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>

#include "support/ChildProcess.h"
#include "support/PlayedGame.h"
#include "support/ScratchInstall.h"
#include "support/SettingsText.h"
#include "support/TextLines.h"
#include "support/WaitUntil.h"
#include "support/WindowPicture.h"
#include "support/XSession.h"

namespace fs = std::filesystem;

namespace {

const std::chrono::seconds kTimeout(90);
const char* const kShutdown = "[INFO][Game]Shutdown";
const char* const kCreated = "[INFO][GameFolders]Created the settings file ";
const double kShown = 0.9;

// A user with an empty home, and a working folder that is neither the home nor the install.
class User {
public:
    User() : home(install.root().parent_path() / "home"), elsewhere(install.root().parent_path() / "elsewhere") {
        fs::create_directories(home);
        fs::create_directories(elsewhere);
        fs::current_path(elsewhere);
    }
    ~User() { fs::current_path(previous); }

    fs::path Settings() const { return home / ".config/tandrel/settings.txt"; }
    fs::path Log() const { return home / ".local/state/tandrel/Release.log"; }
    std::vector<std::string> LogLines() const { return LinesOf(ReadWholeFile(Log())); }
    bool LogShows(const std::string& end) const {
        return WaitUntil([&] { return HasLineEndingWith(LogLines(), end); }, kTimeout);
    }

    // Starts the installed game; the XDG variables are set but empty, which counts as unset.
    std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& options = {}) const {
        std::vector<std::string> arguments = {install.Program().string()};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return std::make_unique<ChildProcess>(
            arguments, ChildProcess::Options{{session.environment(), "ALSOFT_DRIVERS=null", "HOME=" + home.string(),
                                              "XDG_CONFIG_HOME=", "XDG_STATE_HOME="},
                                             "/dev/null",
                                             (elsewhere / "stderr.txt").string()});
    }
    // Escape, player 1's quit key, held until the game has gone; its exit status.
    std::optional<int> Quit(ChildProcess& game) const {
        EXPECT_EQ(session.Run("xdotool keydown Escape"), 0);
        WaitUntil([&] { return !game.Running(); }, kTimeout);
        session.Run("xdotool keyup Escape");
        return game.WaitForExit(kTimeout);
    }
    std::string Errors() const { return ReadWholeFile(elsewhere / "stderr.txt"); }

    ScratchInstall install;
    XSession session{true};
    fs::path home;
    fs::path elsewhere;

private:
    fs::path previous = fs::current_path();
};

bool MenuPictureShown(const WindowPicture& picture) {
    static const sf::Image menu = MenuPictureAroundTheChooser();
    return ShareShown(picture, menu, {0, 0}, 24) > kShown;
}

std::string ShippedSettings() {
    return ReadWholeFile(fs::path(TANDREL_SOURCE_DIR) / "config/settings.txt");
}

}  // namespace

TEST(InstalledGame, StartsAnywhereForAUserWithAnEmptyHomeMakingTheirSettingsAndLogAndKeepsTheirChanges) {
    User user;
    ASSERT_TRUE(user.install.Installed()) << user.install.Report();
    const auto installed = user.install.Contents();

    // First start: the user's settings are made from the shipped ones, and the menu plays its music.
    {
        auto game = user.Start();
        ASSERT_TRUE(user.session.WaitForWindow("Tandrel", kTimeout)) << user.Errors();
        ASSERT_TRUE(user.session.WaitForFocus("Tandrel", kTimeout));
        EXPECT_TRUE(user.LogShows(" of the playlist")) << "no music:\n" << ReadWholeFile(user.Log());
        EXPECT_EQ(user.Quit(*game), 0) << user.Errors();
    }
    EXPECT_EQ(ReadWholeFile(user.Settings()), ShippedSettings());
    auto lines = user.LogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(EndsWith(lines.back(), kShutdown)) << ReadWholeFile(user.Log());
    EXPECT_TRUE(HasLineEndingWith(lines, kCreated + user.Settings().string() + " from " +
                                             (user.install.DataFolder() / "config/settings.txt").string()));

    // The user changes their settings; the second start plays with them and leaves them be.
    const std::string changed =
        ShippedSettingsWith({{"fullscreen", "TRUE"}, {"width", "1920"}, {"height", "1080"}, {"fps", "50"}});
    std::ofstream(user.Settings(), std::ios::binary | std::ios::trunc) << changed;
    {
        auto game = user.Start();
        ASSERT_TRUE(user.session.WaitForWindow("Tandrel", kTimeout)) << user.Errors();
        ASSERT_TRUE(user.session.WaitForFocus("Tandrel", kTimeout));
        std::unique_ptr<WindowPicture> picture;
        EXPECT_TRUE(WaitForPicture(user.session, MenuPictureShown, picture, kTimeout))
            << "the full-screen menu of the user's settings never showed";
        EXPECT_TRUE(user.LogShows("frame-rate limit 50 (0 is none)"));
        EXPECT_EQ(user.Quit(*game), 0) << user.Errors();
    }
    EXPECT_EQ(ReadWholeFile(user.Settings()), changed);
    lines = user.LogLines();
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(),
                             [](const std::string& line) { return line.find(kCreated) != std::string::npos; }))
        << "the second start made the settings again";
    EXPECT_TRUE(!lines.empty() && EndsWith(lines.back(), kShutdown)) << ReadWholeFile(user.Log());

    // A settings file named on the command line is used in place of the user's.
    const fs::path named = user.elsewhere / "party.txt";
    std::ofstream(named) << ShippedSettingsWith({{"width", "800"}, {"height", "600"}});
    {
        auto game = user.Start({"--settings", "party.txt"});
        ASSERT_TRUE(user.session.WaitForWindow("Tandrel", kTimeout)) << user.Errors();
        ASSERT_TRUE(user.session.WaitForFocus("Tandrel", kTimeout));
        EXPECT_TRUE(user.LogShows("Window of 800 x 600 pixels, frame-rate limit 60 (0 is none)"))
            << ReadWholeFile(user.Log());
        EXPECT_EQ(user.Quit(*game), 0) << user.Errors();
    }
    EXPECT_EQ(ReadWholeFile(user.Settings()), changed);

    EXPECT_EQ(user.install.Contents(), installed) << "the game wrote into its install";
}

TEST(InstalledGame, RefusesToStartWithoutAFolderForTheUsersFilesOrWithANamedSettingsFileThatIsMissing) {
    User user;
    ASSERT_TRUE(user.install.Installed()) << user.install.Report();
    const auto installed = user.install.Contents();

    ChildProcess homeless({user.install.Program().string()},
                          {{user.session.environment(), "HOME=", "XDG_CONFIG_HOME=", "XDG_STATE_HOME="}, "/dev/null",
                           (user.elsewhere / "stderr.txt").string()});
    EXPECT_EQ(homeless.WaitForExit(kTimeout), 1);
    EXPECT_EQ(user.Errors(), "Tandrel could not start: no folder for the settings and the log: HOME is not set "
                             "(nor XDG_CONFIG_HOME and XDG_STATE_HOME)\n");

    // A file the player names is theirs to make: a slip of the keyboard gives no new settings file.
    auto game = user.Start({"--settings", "missing.txt"});
    EXPECT_EQ(game->WaitForExit(kTimeout), 1);
    EXPECT_NE(user.Errors().find("missing.txt"), std::string::npos) << user.Errors();
    EXPECT_FALSE(fs::exists(user.elsewhere / "missing.txt"));
    EXPECT_FALSE(fs::exists(user.Settings()));
    EXPECT_EQ(user.install.Contents(), installed);
}

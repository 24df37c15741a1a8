#include "support/XSession.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "support/WaitUntil.h"
#include "support/XwdImage.h"

namespace {

const int kFirstDisplay = 100;
const int kDisplayRange = 800;
const int kAttempts = 20;
const std::chrono::seconds kServerStart(60);

// The window manager with no key bindings: the usual ones grab keys the tests
// press (Print starts a screenshot program, and where that is missing a
// message window takes the focus from the game).
const char* const kWindowManagerConfig =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<openbox_config xmlns=\"http://openbox.org/3.4/rc\"><keyboard></keyboard></openbox_config>\n";

// The process an X server's lock file names: the server that has the display.
pid_t LockHolder(const std::string& lock) {
    std::ifstream file(lock);
    long pid = -1;
    file >> pid;
    return static_cast<pid_t>(pid);
}

}  // namespace

XSession::XSession(bool withWindowManager, Resets resets) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tandrel-screen-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot create a directory for the screen");
    }
    screenDirectory = pattern;
    // Spread parallel tests over many display numbers; a taken one makes Xvfb quit at once.
    int number = kFirstDisplay + static_cast<int>(getpid() % kDisplayRange);
    for (int attempt = 0; attempt < kAttempts && !server; ++attempt, ++number) {
        if (!StartServer(number, resets)) {
            server.reset();
        }
    }
    if (!server) {
        throw std::runtime_error("cannot start Xvfb");
    }
    if (withWindowManager) {
        const std::string config = screenDirectory + "/openbox.xml";
        std::ofstream(config) << kWindowManagerConfig;
        windowManager = std::make_unique<ChildProcess>(std::vector<std::string>{"openbox", "--config-file", config},
                                                       ChildProcess::Options{{environment()}});
        WaitUntil([this] { return Run("wmctrl -m") == 0; }, kServerStart);
    }
}

XSession::~XSession() {
    windowManager.reset();
    server.reset();
    std::error_code ignored;
    std::filesystem::remove_all(screenDirectory, ignored);
}

bool XSession::StartServer(int number, Resets resets) {
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
    const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
    if (std::filesystem::exists(socket) || std::filesystem::exists(lock)) {
        return false;
    }
    displayName = ":" + std::to_string(number);
    // -noreset: a server that resets when its last client leaves refuses the
    // connections made meanwhile, and SFML reconnects whenever its last texture goes.
    // -r: no key repeats, so that the game hears exactly the presses a test
    // sends, however long a busy machine keeps a key down.
    std::vector<std::string> command{"Xvfb", displayName, "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
                                     "-r", "-fbdir", screenDirectory};
    if (resets == Resets::Never) {
        command.push_back("-noreset");
    }
    server = std::make_unique<ChildProcess>(command, ChildProcess::Options{});
    WaitUntil([&] { return !server->Running() || std::filesystem::exists(socket); }, kServerStart);
    // A server that lost the display to another test's, started at the same
    // moment, quits soon after that one answers, and the display then goes with
    // the other test: only a server that holds the display's lock is ours.
    return server->Running() && WaitUntil([this] { return Run("xdotool getmouselocation") == 0; }, kServerStart) &&
           LockHolder(lock) == server->Pid() && server->Running();
}

int XSession::Run(const std::string& command) const {
    const std::string line = "DISPLAY=" + displayName + " " + command + " >/dev/null 2>&1";
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool XSession::WaitForWindow(const std::string& title, std::chrono::milliseconds timeout) const {
    return WaitUntil([&] { return Run("xdotool search --onlyvisible --name '^" + title + "$'") == 0; }, timeout);
}

bool XSession::WaitForFocus(const std::string& title, std::chrono::milliseconds timeout) const {
    return WaitUntil([&] { return Output("xdotool getwindowfocus getwindowname") == title + "\n"; }, timeout);
}

std::string XSession::Output(const std::string& command) const {
    const std::string line = "DISPLAY=" + displayName + " " + command + " 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(line.c_str(), "r"), pclose);
    std::string output;
    char buffer[256];
    while (pipe && fgets(buffer, sizeof buffer, pipe.get())) {
        output += buffer;
    }
    return output;
}

bool XSession::Screenshot(sf::Image& image) const {
    return ReadXwdImage(screenDirectory + "/Xvfb_screen0", image);
}

void XSession::UseInThisProcess() const {
    setenv("DISPLAY", displayName.c_str(), 1);
}

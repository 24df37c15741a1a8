#include "support/XSession.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "support/WaitUntil.h"

namespace {

const int kFirstDisplay = 100;
const int kDisplayRange = 800;
const int kAttempts = 20;
const std::chrono::seconds kServerStart(20);

}  // namespace

XSession::XSession(bool withWindowManager) {
    // Spread parallel tests over many display numbers; a taken one makes Xvfb quit at once.
    int number = kFirstDisplay + static_cast<int>(getpid() % kDisplayRange);
    for (int attempt = 0; attempt < kAttempts && !server; ++attempt, ++number) {
        if (!StartServer(number)) {
            server.reset();
        }
    }
    if (!server) {
        throw std::runtime_error("cannot start Xvfb");
    }
    if (withWindowManager) {
        windowManager = std::make_unique<ChildProcess>(std::vector<std::string>{"openbox"},
                                                       ChildProcess::Options{{environment()}});
        WaitUntil([this] { return Run("wmctrl -m") == 0; }, kServerStart);
    }
}

XSession::~XSession() {
    windowManager.reset();
    server.reset();
}

bool XSession::StartServer(int number) {
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
    const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
    if (std::filesystem::exists(socket) || std::filesystem::exists(lock)) {
        return false;
    }
    displayName = ":" + std::to_string(number);
    // -noreset: a server that resets when its last client leaves refuses the
    // connections made meanwhile, and SFML reconnects whenever its last texture goes.
    server = std::make_unique<ChildProcess>(
        std::vector<std::string>{"Xvfb", displayName, "-screen", "0", "1920x1080x24", "-nolisten", "tcp", "-noreset"},
        ChildProcess::Options{});
    WaitUntil([&] { return !server->Running() || std::filesystem::exists(socket); }, kServerStart);
    return server->Running() && WaitUntil([this] { return Run("xdotool getmouselocation") == 0; }, kServerStart);
}

int XSession::Run(const std::string& command) const {
    const std::string line = "DISPLAY=" + displayName + " " + command + " >/dev/null 2>&1";
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool XSession::WaitForWindow(const std::string& title, std::chrono::milliseconds timeout) const {
    return WaitUntil([&] { return Run("xdotool search --onlyvisible --name '^" + title + "$'") == 0; }, timeout);
}

void XSession::UseInThisProcess() const {
    setenv("DISPLAY", displayName.c_str(), 1);
}

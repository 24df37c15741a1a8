#pragma once

#include <SFML/Graphics/Image.hpp>
#include <chrono>
#include <memory>
#include <string>

#include "support/ChildProcess.h"

// A private X server (Xvfb, 1920 x 1080) for one test, optionally with a window
// manager so that a window can be closed the way its close button does. Tests
// that drive the real game with xdotool get a keyboard and mouse of their own.
class XSession {
public:
    // Whether the server resets (dropping every connection made meanwhile) each
    // time its last client leaves, as an X server does unless told not to.
    enum class Resets { Never, WhenLastClientLeaves };

    explicit XSession(bool withWindowManager = false, Resets resets = Resets::Never);
    ~XSession();

    // ":N"
    const std::string& display() const { return displayName; }
    // "DISPLAY=:N", for a ChildProcess's environment.
    std::string environment() const { return "DISPLAY=" + displayName; }
    // Runs a shell command against this display; its exit status.
    int Run(const std::string& command) const;
    // Waits until a window titled exactly `title` is mapped on this display.
    bool WaitForWindow(const std::string& title, std::chrono::milliseconds timeout) const;
    // What a shell command against this display writes on its standard output.
    std::string Output(const std::string& command) const;
    // Makes this the display of the test process itself (for SFML windows and keyboard queries).
    void UseInThisProcess() const;
    // The whole screen as it is now.
    bool Screenshot(sf::Image& image) const;

private:
    bool StartServer(int number, Resets resets);

    std::string displayName;
    // Xvfb keeps its screen in a file here.
    std::string screenDirectory;
    std::unique_ptr<ChildProcess> server;
    std::unique_ptr<ChildProcess> windowManager;
};

#pragma once

#include <chrono>
#include <memory>
#include <string>

// A connection to the X server named by DISPLAY, made before the game's window
// and held for as long as the game runs. SFML ends the process when it cannot
// open its display, and the X library waits for ever on a server whose socket
// takes connections it never answers (one still starting up); so the game
// connects first and waits only so long. Held open, the connection also keeps
// a server that resets when its last client leaves from resetting between this
// check and SFML's own connection.
class DisplayConnection {
public:
    static constexpr std::chrono::seconds kAnswerTimeout{10};

    explicit DisplayConnection(std::chrono::milliseconds timeout = kAnswerTimeout);
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    bool IsOpen() const { return problem.empty(); }
    // Why there is no connection, as the log says it; empty when open.
    const std::string& Problem() const { return problem; }

private:
    struct Attempt;

    std::shared_ptr<Attempt> attempt;
    std::string problem;
};

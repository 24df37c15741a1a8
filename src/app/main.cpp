#include <exception>
#include <iostream>

#include "app/Game.h"
#include "core/Debug.h"
#include "core/DisplayConnection.h"

namespace {

// The window object reaches for the display as soon as it exists, so the
// display is reached before the Game is made, and held while it runs; the log
// is opened here to say why there is none.
bool RunGame() {
    const DisplayConnection display;
    if (!display.IsOpen()) {
        if (Debug::Init()) {
            Debug::Log<Game>(display.Problem(), LogLevel::Error);
        }
        return false;
    }
    Game game{};
    return game.Run();
}

}  // namespace

// Every failure, an unexpected exception included, ends as one Error line in
// the log, its reason on standard error and exit status 1.
int main() {
    try {
        if (RunGame()) {
            return 0;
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

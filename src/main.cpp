/*
 * Runs the game and exits with 0, or with 1 and a line on the error stream when Run returns false.
 */
#include <fstream>
#include <iostream>

#include "core/Debug.h"
#include "core/Game.h"

int main() {
    Game game{};
    if (!game.Run()) {
        if (Debug::logFile.is_open()) {
            std::cerr << "Tandrel could not start; the reason is in " << Debug::logPath << std::endl;
        } else {
            std::cerr << "Tandrel could not start: it cannot write its log file " << Debug::logPath << std::endl;
        }
        return 1;
    }
    return 0;
}

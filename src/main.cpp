#include <iostream>

#include "core/Debug.h"
#include "core/Game.h"

int main() {
    Game game{};
    if (!game.Run()) {
        std::cerr << "Tandrel could not start; the reason is in " << Debug::logPath << std::endl;
        return 1;
    }
    return 0;
}

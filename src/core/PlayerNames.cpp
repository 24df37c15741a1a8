/*
 * Numbers players from 1, for display and for section names.
 */
#include "core/PlayerNames.h"

std::string PlayerNumber(int player) {
    return std::to_string(static_cast<long long>(player) + 1);
}

std::string PlayerSection(int player) {
    return "player" + PlayerNumber(player);
}

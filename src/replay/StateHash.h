#pragma once

#include <cstdint>

// A fingerprint of everything play depends on: each level object and bullet
// (on or off, where it stands, how it moves, its controller's direction, a
// turret's clocks and pattern, a deflector's window), the round's and the
// match's tallies. Two games that went alike tick for tick have the same
// hash; a single bit of a position apart, they do not.
std::uint64_t StateHash();

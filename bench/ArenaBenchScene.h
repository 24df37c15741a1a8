#pragma once

#include <memory>
#include <vector>

#include "support/ArenaPlay.h"

class RigidBodyComponent;

// The scenes the physics benchmarks share, all in one process: the shipped
// arena with its four players in play, loaded once, with the pool the first
// call asks for; a later call asking for another ends the process.
ArenaPlay& LoadedArena(unsigned int poolSize = ArenaPlay::kPoolSize);
// The pool size the process's arena was loaded with, 0 before it is loaded.
unsigned int LoadedPool();

// Puts exactly `count` bullets of the pool in flight, spread over the play
// area away from the players, and every player back at its start in play.
void SetActiveBullets(int count);

// A 1920 x 1080 map covered by 20,000 small blockers with the arena's four
// players among them: built as the factory builds blockers, but registered
// nowhere, so that it only counts where a benchmark swaps it in.
const std::vector<std::shared_ptr<RigidBodyComponent>>& ManyBlockersBodies();

#pragma once

// Which shape test the physics pass runs on a pair of bodies, chosen by their
// owners' tags alone (the order matters: `a` comes first in the body list).
// Pairs of one kind, and a bullet with a blocker, are never tested.
enum class PairKind { None, PlayerAndBullet, PlayerThenBlocker, BlockerThenPlayer };

PairKind ChoosePairKind(int tagsA, int tagsB);

/*
 * Picks the shape test for two bodies from their tags: pairs of one kind drop out first, then a
 * player and a bullet match in either order, and a player and a blocker match with their order
 * kept in the result.
 */
#include "physics/PairKind.h"

#include "objects/ObjectTag.h"

namespace {

const int kKindBits = ObjectTag::Player | ObjectTag::Bullet | ObjectTag::Blocker;

bool SameKind(int tagsA, int tagsB) {
    // Bits outside the three kinds are masked off, so sharing them does not matter.
    const int shared = tagsA & tagsB & kKindBits;
    return shared == ObjectTag::Player || shared == ObjectTag::Bullet || shared == ObjectTag::Blocker;
}

}  // namespace

PairKind ChoosePairKind(int tagsA, int tagsB) {
    if (SameKind(tagsA, tagsB)) {
        return PairKind::None;
    }
    const int playerAndBullet = ObjectTag::Player | ObjectTag::Bullet;
    if (((tagsA | tagsB) & playerAndBullet) == playerAndBullet) {
        return PairKind::PlayerAndBullet;
    }
    if ((tagsB & ObjectTag::Blocker) && (tagsA & ObjectTag::Player)) {
        return PairKind::PlayerThenBlocker;
    }
    if ((tagsA & ObjectTag::Blocker) && (tagsB & ObjectTag::Player)) {
        return PairKind::BlockerThenPlayer;
    }
    return PairKind::None;
}

/*
 * Maps two bodies' tags to the shape test they need, ruling out pairs of one kind before looking
 * for a player with a bullet or a blocker.
 */
#include "physics/PairTest.h"

#include "objects/ObjectTag.h"

namespace {

const int kKindBits = ObjectTag::Player | ObjectTag::Bullet | ObjectTag::Blocker;

bool SameKind(int tagsA, int tagsB) {
    // Equality means exactly one shared kind: if both are Player and Bullet, this is false and
    // PlayerAndBullet is chosen.
    const int shared = tagsA & tagsB & kKindBits;
    return shared == ObjectTag::Player || shared == ObjectTag::Bullet || shared == ObjectTag::Blocker;
}

}  // namespace

PairTest ChoosePairTest(int tagsA, int tagsB) {
    if (SameKind(tagsA, tagsB)) {
        return PairTest::None;
    }
    const int playerAndBullet = ObjectTag::Player | ObjectTag::Bullet;
    if (((tagsA | tagsB) & playerAndBullet) == playerAndBullet) {
        return PairTest::PlayerAndBullet;
    }
    if ((tagsB & ObjectTag::Blocker) && (tagsA & ObjectTag::Player)) {
        return PairTest::PlayerThenBlocker;
    }
    if ((tagsA & ObjectTag::Blocker) && (tagsB & ObjectTag::Player)) {
        return PairTest::BlockerThenPlayer;
    }
    return PairTest::None;
}

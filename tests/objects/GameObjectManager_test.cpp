/*
 * Checks how the GameObjectManager singleton files objects, hands out bullets in rotation and
 * frees its objects at exit. Add puts each object in gameObjects and, by the tags it has at that
 * moment, in players, in bullets or in neither. GetNextBullet then walks the bullets list with a
 * cursor that is kept between calls. The tests share state through Instance() and compare whole
 * lists, so each one needs a process where nothing has been registered yet.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "support/CapturedLog.h"
#include "support/ReleaseProbe.h"

namespace {

using ObjectList = std::vector<std::shared_ptr<GameObject>>;

// One object to register and the lists it should land in. The kind serves both as the object's
// name and as the label in a failure message.
struct FilingCase {
    const char* kind;
    int tags;
    bool listedAsPlayer;
    bool listedAsBullet;
};

// Only the Player and Bullet bits matter for filing. The row with both bits set shows that Player
// wins: such an object is listed as a player and never enters the bullet pool.
const std::vector<FilingCase> kFilingCases = {
    {"player", ObjectTag::Level | ObjectTag::Player, true, false},
    {"bullet", ObjectTag::Level | ObjectTag::Bullet, false, true},
    {"player and bullet at once", ObjectTag::Player | ObjectTag::Bullet, true, false},
    {"spawner", ObjectTag::Level | ObjectTag::Spawner, false, false},
    {"blocker", ObjectTag::Level | ObjectTag::Blocker, false, false},
    {"menu picture", ObjectTag::Menu, false, false},
    {"no tags at all", 0, false, false},
};

// Compares pointers, so an equal-looking but separate object does not count as listed.
bool Lists(const ObjectList& list, const std::shared_ptr<GameObject>& object) {
    return std::find(list.begin(), list.end(), object) != list.end();
}

// Registers new bullets and returns them in the order of registration, which is also the order in
// which GetNextBullet hands them out.
ObjectList AddBullets(GameObjectManager* manager, int count) {
    ObjectList added;
    for (int i = 0; i < count; ++i) {
        added.push_back(std::make_shared<GameObject>("Bullet", ObjectTag::Level | ObjectTag::Bullet));
        manager->Add(added.back());
    }
    return added;
}

}  // namespace

TEST(GameObjectManager, FilesEachObjectByItsPlayerAndBulletBits) {
    GameObjectManager* manager = GameObjectManager::Instance();
    ObjectList added;
    for (const FilingCase& filing : kFilingCases) {
        added.push_back(std::make_shared<GameObject>(filing.kind, filing.tags));
        manager->Add(added.back());
    }

    // Whatever its tags, an object is in the full list, in the order of the Add calls.
    EXPECT_EQ(manager->gameObjects, added);
    for (std::size_t i = 0; i < kFilingCases.size(); ++i) {
        SCOPED_TRACE(kFilingCases[i].kind);
        EXPECT_EQ(Lists(manager->players, added[i]), kFilingCases[i].listedAsPlayer);
        EXPECT_EQ(Lists(manager->bullets, added[i]), kFilingCases[i].listedAsBullet);
    }
}

TEST(GameObjectManager, TagsChangedAfterRegistrationDoNotMoveTheObject) {
    GameObjectManager* manager = GameObjectManager::Instance();
    const auto object = std::make_shared<GameObject>("Bullet", ObjectTag::Level | ObjectTag::Bullet);
    manager->Add(object);

    // Tags are read only during Add, so this change leaves the object among the bullets and out of
    // players.
    object->tags = ObjectTag::Level | ObjectTag::Player;

    EXPECT_TRUE(manager->players.empty());
    EXPECT_EQ(manager->bullets, ObjectList{object});
}

TEST(GameObjectManager, HandsOutTheBulletPoolInTurnAndWrapsAround) {
    GameObjectManager* manager = GameObjectManager::Instance();
    const ObjectList first = AddBullets(manager, 1);
    // A player registered between the bullets shows that the rotation counts bullets alone and not
    // positions in gameObjects.
    manager->Add(std::make_shared<GameObject>("Player", ObjectTag::Level | ObjectTag::Player));
    const ObjectList rest = AddBullets(manager, 2);
    const ObjectList pool = {first[0], rest[0], rest[1]};

    // Seven calls on three bullets wrap twice: calls 3 and 6 start again at pool[0].
    const std::vector<std::size_t> expectedOrder = {0, 1, 2, 0, 1, 2, 0};
    for (std::size_t call = 0; call < expectedOrder.size(); ++call) {
        SCOPED_TRACE("call " + std::to_string(call));
        EXPECT_EQ(manager->GetNextBullet(), pool[expectedOrder[call]]);
    }
}

TEST(GameObjectManager, ABulletAddedAfterTheCursorPassedTheEndIsHandedOutNext) {
    GameObjectManager* manager = GameObjectManager::Instance();
    const ObjectList early = AddBullets(manager, 2);
    manager->GetNextBullet();
    manager->GetNextBullet();

    const ObjectList late = AddBullets(manager, 1);

    // Two calls on two bullets have moved the cursor to 2, the end of the list. The wrap is
    // decided at the next call against the size at that time, now 3, so index 2 is valid and
    // late[0] comes out. Wrapping right after the second call would give early[0] here.
    EXPECT_EQ(manager->GetNextBullet(), late[0]);
    EXPECT_EQ(manager->GetNextBullet(), early[0]);
}

TEST(GameObjectManager, GetPlayersIsACopyOfTheListSharingTheObjects) {
    GameObjectManager* manager = GameObjectManager::Instance();
    const auto first = std::make_shared<GameObject>("Player", ObjectTag::Level | ObjectTag::Player);
    const auto second = std::make_shared<GameObject>("Player", ObjectTag::Level | ObjectTag::Player);
    manager->Add(first);
    manager->Add(second);

    ObjectList copy = manager->GetPlayers();
    ASSERT_EQ(copy, (ObjectList{first, second}));
    copy.pop_back();
    // The copy is back to two entries but with a different second one, so a shared list would be
    // noticed by its content even though its size is unchanged.
    copy.push_back(std::make_shared<GameObject>("Stranger", ObjectTag::Player));

    EXPECT_EQ(manager->players, (ObjectList{first, second}));
}

TEST(GameObjectManager, LogsConstructedOnceWhenFirstFetched) {
    // The capture has to begin before the first Instance() call, because that call constructs the
    // manager and writes the line.
    const CapturedLog log;

    GameObjectManager::Instance();
    GameObjectManager::Instance();

    EXPECT_EQ(log.Count(std::string(CapturedLog::kStamp) + "[INFO][GameObjectManager]Constructed"), 1);
}

// Objects and components own each other; only the registry's teardown frees
// them when the game's own shutdown never ran (a refused start, a test).
TEST(GameObjectManagerDeathTest, ARegisteredObjectAndItsComponentsAreFreedAtExit) {
    // The block runs in a child process. std::exit destroys static objects, which is when the
    // registry lets go of its objects, and the text expected is matched against what the child
    // wrote to stderr.
    EXPECT_EXIT(
        {
            GameObjectManager::Instance()->Add(ProbedObject("Blocker", ObjectTag::Level | ObjectTag::Blocker));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "released Blocker");
}

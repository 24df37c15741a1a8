#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "objects/UpdateManager.h"
#include "support/CapturedLog.h"
#include "support/ProcessDisplay.h"
#include "support/RecordingComponents.h"
#include "support/ReleaseProbe.h"
#include "support/TestGame.h"

namespace {

const float kFrameSeconds = 0.016f;

// An object carrying one recorder per label, in label order.
std::shared_ptr<GameObject> RecordedObject(const std::vector<std::string>& labels, bool active,
                                           const std::shared_ptr<Journal>& journal) {
    auto object = std::make_shared<GameObject>("Player", ObjectTag::Level | ObjectTag::Player);
    object->active = active;
    for (const std::string& label : labels) {
        object->AddComponent(std::make_shared<UpdateRecorder>(object, label, journal));
    }
    return object;
}

}  // namespace

TEST(UpdateManager, TheFrameLoopUpdatesActiveListedObjectsInListAndComponentOrder) {
    UsePrivateDisplay();
    TestGame frameLoop;
    const auto journal = std::make_shared<Journal>();
    const auto first = RecordedObject({"first.a", "first.b"}, true, journal);
    const auto asleep = RecordedObject({"asleep"}, false, journal);
    const auto second = RecordedObject({"second"}, true, journal);
    const auto unlisted = RecordedObject({"unlisted"}, true, journal);
    for (const auto& object : {first, asleep, second, unlisted}) {
        GameObjectManager::Instance()->Add(object);
    }
    for (const auto& object : {first, asleep, second}) {
        UpdateManager::Instance()->Add(object);
    }

    frameLoop.game.Update(kFrameSeconds);

    EXPECT_EQ(journal->entries, (std::vector<std::string>{"first.a", "first.b", "second"}));
    EXPECT_EQ(journal->deltaTimes, std::vector<float>(3, kFrameSeconds));
}

TEST(UpdateManager, AnObjectSwitchedOnIsUpdatedFromTheNextFrame) {
    UsePrivateDisplay();
    TestGame frameLoop;
    const auto journal = std::make_shared<Journal>();
    const auto object = RecordedObject({"object"}, false, journal);
    UpdateManager::Instance()->Add(object);

    frameLoop.game.Update(kFrameSeconds);
    object->active = true;
    frameLoop.game.Update(kFrameSeconds);
    object->active = false;
    frameLoop.game.Update(kFrameSeconds);

    EXPECT_EQ(journal->entries, std::vector<std::string>{"object"});
}

TEST(UpdateManager, AnObjectAddedTwiceIsUpdatedTwicePerFrame) {
    UsePrivateDisplay();
    TestGame frameLoop;
    const auto journal = std::make_shared<Journal>();
    const auto object = RecordedObject({"twice"}, true, journal);
    UpdateManager::Instance()->Add(object);
    UpdateManager::Instance()->Add(object);

    frameLoop.game.Update(kFrameSeconds);

    EXPECT_EQ(journal->entries, (std::vector<std::string>{"twice", "twice"}));
}

TEST(UpdateManager, LogsConstructedOnceWhenFirstFetched) {
    const CapturedLog log;

    UpdateManager::Instance();
    UpdateManager::Instance();

    EXPECT_EQ(log.Count(std::string(CapturedLog::kStamp) + "[INFO][UpdateManager]Constructed"), 1);
}

// Listed here only, as the music object could be: the update list's teardown
// alone must free it.
TEST(UpdateManagerDeathTest, AListedObjectAndItsComponentsAreFreedAtExit) {
    EXPECT_EXIT(
        {
            UpdateManager::Instance()->Add(ProbedObject("Music", ObjectTag::Menu | ObjectTag::Level));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "released Music");
}

/*
 * Gives objects components that write labels into one shared journal, runs frames, and compares
 * the journal with the expected sequence, so both the choice of objects and their order are
 * checked. The earlier tests drive a whole game frame through TestGame, while the later ones call
 * the manager's Update directly. Both routes work on the one list behind Instance(), so the
 * expectations count on what is in that list when a test begins: the log test needs a manager not
 * yet fetched, and the exact sizes and sequences need an empty list.
 */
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

// Compared for exact equality with the recorded delta times, so the value has to reach the
// components unscaled.
const float kFrameSeconds = 0.016f;

// An object carrying one recorder per label, in label order.
std::shared_ptr<GameObject> RecordedObject(const std::vector<std::string>& labels, bool active,
                                           const std::shared_ptr<Journal>& journal) {
    auto object = std::make_shared<GameObject>("Player", ObjectTag::Level | ObjectTag::Player);
    // Set before the object is handed to a manager, so an object built active is already on when
    // it gets listed.
    object->active = active;
    for (const std::string& label : labels) {
        object->AddComponent(std::make_shared<UpdateRecorder>(object, label, journal));
    }
    return object;
}

// Writes its label and then switches another object on or off, as a turret
// switches on the bullets it fires.
class Switcher : public Component {
public:
    Switcher(std::shared_ptr<GameObject> owner, std::string label, std::shared_ptr<GameObject> target, bool on,
             std::shared_ptr<Journal> journal)
        : Component(std::move(owner)),
          label(std::move(label)),
          target(std::move(target)),
          on(on),
          journal(std::move(journal)) {}

    void Update(float) override {
        // The label goes in before the switch is made, so in the journal the cause stands ahead of
        // any update it leads to.
        journal->entries.push_back(label);
        target->active = on;
    }

    std::string label;
    std::shared_ptr<GameObject> target;
    bool on;
    std::shared_ptr<Journal> journal;
};

// `count` objects listed in turn, each recording its place as its label, all off.
std::vector<std::shared_ptr<GameObject>> ListedObjects(int count, const std::shared_ptr<Journal>& journal) {
    std::vector<std::shared_ptr<GameObject>> objects;
    for (int place = 0; place < count; ++place) {
        // The label equals the index in the returned vector, and also the place in the update list
        // as long as that list was empty beforehand.
        objects.push_back(RecordedObject({std::to_string(place)}, false, journal));
        // Listed while off, so an object that is updated later was switched on after the manager
        // took it in.
        UpdateManager::Instance()->Add(objects.back());
    }
    return objects;
}

// Builds the expected journal for objects from ListedObjects: places 0 and 64 become "0" and "64".
std::vector<std::string> Labels(std::initializer_list<int> places) {
    std::vector<std::string> labels;
    for (const int place : places) {
        labels.push_back(std::to_string(place));
    }
    return labels;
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
    // All four go to the object manager, so "unlisted" is active and known to the game yet must
    // stay out of the journal, as only the update list decides.
    for (const auto& object : {first, asleep, second, unlisted}) {
        GameObjectManager::Instance()->Add(object);
    }
    for (const auto& object : {first, asleep, second}) {
        UpdateManager::Instance()->Add(object);
    }

    frameLoop.game.Update(kFrameSeconds);

    EXPECT_EQ(journal->entries, (std::vector<std::string>{"first.a", "first.b", "second"}));
    // One delta time per journal entry: two from the first object's components and one from the
    // second's.
    EXPECT_EQ(journal->deltaTimes, std::vector<float>(3, kFrameSeconds));
}

TEST(UpdateManager, AnObjectSwitchedOnIsUpdatedFromTheNextFrame) {
    UsePrivateDisplay();
    TestGame frameLoop;
    const auto journal = std::make_shared<Journal>();
    const auto object = RecordedObject({"object"}, false, journal);
    UpdateManager::Instance()->Add(object);

    frameLoop.game.Update(kFrameSeconds);
    // Of the three frames only the middle one finds the object on, hence a single entry.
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
    // The capture has to exist before the first fetch, because that fetch is what writes the
    // message; the second must add nothing to the count.
    const CapturedLog log;

    UpdateManager::Instance();
    UpdateManager::Instance();

    EXPECT_EQ(log.Count(std::string(CapturedLog::kStamp) + "[INFO][UpdateManager]Constructed"), 1);
}

// Listed here only, as the music object could be: the update list's teardown
// alone must free it.
TEST(UpdateManagerDeathTest, AListedObjectAndItsComponentsAreFreedAtExit) {
    // The block runs in a child process. std::exit runs static destructors there, and the test
    // keeps no pointer to the object, so the release message on stderr can come only from the list
    // letting go.
    EXPECT_EXIT(
        {
            UpdateManager::Instance()->Add(ProbedObject("Music", ObjectTag::Menu | ObjectTag::Level));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "released Music");
}

// The list keeps its places in words of 64: the places either side of each
// word's edge, and the last, are where a slip in that arithmetic shows.
TEST(UpdateManager, ObjectsSwitchedOnAnywhereInALongListAreUpdatedInListOrder) {
    const auto journal = std::make_shared<Journal>();
    // 130 places need three words: 0 to 63, 64 to 127, and 128 to 129.
    const auto objects = ListedObjects(130, journal);
    // Switched on out of order, so the ascending journal must come from list order and not from
    // the order of switching.
    for (const int place : {129, 0, 64, 63, 1, 127, 128, 65}) {
        objects[static_cast<std::size_t>(place)]->active = true;
    }

    UpdateManager::Instance()->Update(kFrameSeconds);

    EXPECT_EQ(journal->entries, Labels({0, 1, 63, 64, 65, 127, 128, 129}));
}

TEST(UpdateManager, AnObjectSwitchedOffAndOnAgainBetweenFramesIsUpdatedAgain) {
    const auto journal = std::make_shared<Journal>();
    const auto objects = ListedObjects(3, journal);
    objects[1]->active = true;
    UpdateManager::Instance()->Update(kFrameSeconds);
    objects[1]->active = false;
    UpdateManager::Instance()->Update(kFrameSeconds);
    objects[1]->active = true;
    // Setting an object on when it is on already must change nothing: the journal gets one entry
    // for this frame, not two.
    objects[1]->active = true;
    UpdateManager::Instance()->Update(kFrameSeconds);

    EXPECT_EQ(journal->entries, Labels({1, 1}));
}

TEST(UpdateManager, AnObjectSwitchedOnBeforeItIsListedIsUpdated) {
    const auto journal = std::make_shared<Journal>();
    const auto object = RecordedObject({"early"}, true, journal);
    // No switch follows the listing, so Add itself has to take account of the state the object is
    // in.
    UpdateManager::Instance()->Add(object);

    UpdateManager::Instance()->Update(kFrameSeconds);

    EXPECT_EQ(journal->entries, std::vector<std::string>{"early"});
}

// As a walk over every place would: a later object switched on by an update is
// reached in the same walk, an earlier one only in the next.
TEST(UpdateManager, AnObjectSwitchedOnDuringTheWalkIsUpdatedInItOnlyWhenItComesLater) {
    const auto journal = std::make_shared<Journal>();
    // 70 places span two words, so object 40 switches on neighbours in its own word (3, 39, 41)
    // and one in the next (69).
    const auto objects = ListedObjects(70, journal);
    objects[40]->AddComponent(std::make_shared<Switcher>(objects[40], "switch", objects[69], true, journal));
    objects[40]->AddComponent(std::make_shared<Switcher>(objects[40], "switch", objects[3], true, journal));
    objects[40]->AddComponent(std::make_shared<Switcher>(objects[40], "switch", objects[41], true, journal));
    objects[40]->AddComponent(std::make_shared<Switcher>(objects[40], "switch", objects[39], true, journal));
    objects[40]->active = true;

    UpdateManager::Instance()->Update(kFrameSeconds);
    // Object 40 runs its recorder and then its four switchers before the walk moves on. 41 and 69
    // still lie ahead and are reached; 3 and 39 have been passed.
    EXPECT_EQ(journal->entries, (std::vector<std::string>{"40", "switch", "switch", "switch", "switch", "41", "69"}));

    journal->entries.clear();
    // Nothing was switched off, so this walk meets all five objects from the start.
    UpdateManager::Instance()->Update(kFrameSeconds);
    EXPECT_EQ(journal->entries,
              (std::vector<std::string>{"3", "39", "40", "switch", "switch", "switch", "switch", "41", "69"}));
}

TEST(UpdateManager, AnObjectSwitchedOffDuringTheWalkByAnEarlierOneIsNotUpdated) {
    const auto journal = std::make_shared<Journal>();
    const auto objects = ListedObjects(3, journal);
    objects[0]->AddComponent(std::make_shared<Switcher>(objects[0], "off", objects[2], false, journal));
    for (const auto& object : objects) {
        // Object 2 is on when the frame starts, so its absence from the journal is due to the
        // switch made by object 0.
        object->active = true;
    }

    UpdateManager::Instance()->Update(kFrameSeconds);

    EXPECT_EQ(journal->entries, (std::vector<std::string>{"0", "off", "1"}));
}

TEST(UpdateManager, AnObjectListedTwiceAndSwitchedOnLaterIsUpdatedTwicePerFrame) {
    const auto journal = std::make_shared<Journal>();
    const auto objects = ListedObjects(2, journal);
    // Object 0 now holds places 0 and 2, and the single switch below must take effect at both.
    UpdateManager::Instance()->Add(objects[0]);
    objects[0]->active = true;

    UpdateManager::Instance()->Update(kFrameSeconds);

    EXPECT_EQ(journal->entries, Labels({0, 0}));
}

// Taking a level out moves the objects after it up the list: each keeps being
// updated as itself, and one taken out is not updated however it is switched.
TEST(UpdateManager, AfterObjectsAreTakenOutTheRestAreUpdatedAsThemselves) {
    const auto journal = std::make_shared<Journal>();
    const auto objects = ListedObjects(70, journal);
    objects[66]->active = true;
    UpdateManager::Instance()->Add(objects[66]);
    // The list now has 71 entries, with object 66 at places 66 and 70. Taking out three moves them
    // to 63 and 67, and object 67 from 67 to 64, so entries cross a word's edge. The local vector
    // still owns the removed objects, which keeps them usable below.
    UpdateManager::Instance()->Remove({objects[1].get(), objects[2].get(), objects[3].get()});
    // As the object manager does with what it takes out, so nothing is left in a cycle.
    for (const int place : {1, 2, 3}) {
        objects[static_cast<std::size_t>(place)]->ReleaseComponents();
    }
    for (const int place : {0, 1, 3, 64, 67, 68}) {
        objects[static_cast<std::size_t>(place)]->active = true;
    }
    // On and then off before the frame, so the object must end up off at its new place and leave
    // no entry.
    objects[69]->active = true;
    objects[69]->active = false;

    UpdateManager::Instance()->Update(kFrameSeconds);

    EXPECT_EQ(journal->entries, Labels({0, 64, 66, 67, 68, 66}));
    // 70 listed objects plus the second listing of 66, less the three taken out.
    EXPECT_EQ(UpdateManager::Instance()->gameObjects.size(), 68u);
}

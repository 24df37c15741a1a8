/*
 * Checks how a turret turns its pattern and its two clocks into volleys of pooled bullets.
 * VolleyDirections works out the directions from the pattern, the pattern clock, the facing and
 * the target, and FireVolley launches one bullet from the shared pool for each direction. Update
 * moves both clocks on, changes the pattern first and fires afterwards. The tests set the public
 * fields to a chosen moment and run one of these steps. Random choices come from std::rand, so a
 * test that predicts one seeds it, draws the value itself and seeds it again; the order of the
 * draws is therefore part of what is checked.
 */
#include "gameplay/SpawnerController.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Sprite.hpp>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "gameplay/ProjectileController.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "physics/RigidBodyComponent.h"
#include "support/HeardSounds.h"
#include "world/GameObjectFactory.h"

namespace {

using Pattern = SpawnerController::Pattern;

const sf::Vector2f kSpawnerPosition(300.f, 200.f);
const sf::Vector2f kDown(0.f, 1.f);
const float kFullAngle = 90.f;
const float kBulletSpeed = 1000.f;
const int kPatternsDrawn = 8;
const unsigned int kSeedsTried = 10000;
const float kTolerance = 1e-3f;
const float kTimerTolerance = 1e-4f;

// The facing turned by an angle in degrees, clockwise on screen.
sf::Vector2f Turned(sf::Vector2f facing, float degrees) {
    const float r = degrees * 3.14159f / 180.f;
    // Screen y grows downwards, so facing down, (0, 1), turned by 90 degrees gives (-1, 0), which
    // points left.
    return {facing.x * std::cos(r) - facing.y * std::sin(r), facing.x * std::sin(r) + facing.y * std::cos(r)};
}

void ExpectNear(sf::Vector2f actual, sf::Vector2f expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
}

// A seed after which the first draw picks `pattern` at a pattern change.
unsigned int SeedDrawing(int pattern) {
    for (unsigned int seed = 1; seed < kSeedsTried; ++seed) {
        // The search uses up draws itself, so a caller must seed again with the result before
        // running the spawner.
        std::srand(seed);
        if (std::rand() % kPatternsDrawn == pattern) {
            return seed;
        }
    }
    throw std::runtime_error("no seed draws the pattern");
}

std::size_t VolleySize(int pattern) {
    return pattern == Pattern::Multiline || pattern == Pattern::Multisweep ? 3u : 1u;
}

class SpawnerControllerTest : public ::testing::Test {
protected:
    // Building a spawner uses up a random draw for its fire clock, so a test that predicts a later
    // draw must seed after this call.
    std::shared_ptr<SpawnerController> AddSpawner(sf::Vector2f facing = kDown, float fullAngle = kFullAngle,
                                                  sf::Vector2f position = kSpawnerPosition) {
        factory.CreateSpawner(position, facing, fullAngle);
        auto spawner = objects->gameObjects.back()->GetComponent<SpawnerController>();
        // An ASSERT would not compile here, because it returns without a value and this method has
        // to return the spawner.
        EXPECT_TRUE(spawner->Init());
        spawner->owner->active = true;
        return spawner;
    }

    // Pooled bullets, initialised as at start-up and parked off screen.
    std::vector<std::shared_ptr<GameObject>> AddBullets(int count) {
        for (int i = 0; i < count; ++i) {
            factory.CreateBullet({16.f, 16.f}, {1920.f, 1080.f}, std::make_shared<sf::Sprite>());
            objects->bullets.back()->InitComponents();
        }
        // The list is a copy that shares the bullets themselves, so a test can keep the pool order
        // and still see each bullet change.
        return objects->bullets;
    }

    std::shared_ptr<GameObject> AddPlayerAt(sf::Vector2f position) {
        // A bare object with tags and a position, and no components, is enough for a turret to
        // pick and aim at.
        auto player = std::make_shared<GameObject>("Player", ObjectTag::Level | ObjectTag::Player, position);
        objects->Add(player);
        return player;
    }

    static sf::Vector2f ForceOn(const std::shared_ptr<GameObject>& bullet) {
        const auto& forces = bullet->GetComponent<RigidBodyComponent>()->forces;
        // NaN is near nothing, so a bullet with no force, or with several, fails the caller's
        // comparison instead of passing by chance.
        return forces.size() == 1 ? forces.front() : sf::Vector2f(NAN, NAN);
    }

    long ActiveBullets() const {
        long count = 0;
        for (const auto& bullet : objects->bullets) {
            count += bullet->active ? 1 : 0;
        }
        return count;
    }

    GameObjectFactory factory;
    // Not owned: this is the one shared instance that the factory fills and the spawner takes its
    // bullets from.
    GameObjectManager* objects = GameObjectManager::Instance();
};

struct AngleCase {
    const char* what;
    Pattern pattern;
    float patternTime;
    // Angles from the facing, one for each bullet, in the order in which VolleyDirections returns
    // them.
    std::vector<float> degrees;
};

struct FacingCase {
    const char* what;
    sf::Vector2f given;
    sf::Vector2f kept;
};

}  // namespace

TEST_F(SpawnerControllerTest, EachPatternTurnsTheFacingByItsAngleAtThePatternTime) {
    // The opening is 90 degrees and a pattern runs for 10 seconds. Wave climbs from -45 to 45 in 5
    // seconds, 18 degrees a second, and then falls: at 9 s it is at 45 - 4 * 18 = -27. Sweep takes
    // the whole time at 9 degrees a second: 9.9 * 9 - 45 = 44.1. Spiral turns a full circle at 36
    // degrees a second: 7.5 * 36 - 45 = 225.
    const std::vector<AngleCase> cases = {
        {"wave at the start", Pattern::Wave, 0.f, {-45.f}},
        {"wave rising", Pattern::Wave, 2.5f, {0.f}},
        {"wave at its top", Pattern::Wave, 5.f, {45.f}},
        {"wave falling", Pattern::Wave, 7.5f, {0.f}},
        {"wave near the end", Pattern::Wave, 9.f, {-27.f}},
        {"line", Pattern::Line, 3.f, {0.f}},
        {"sweep at the start", Pattern::Sweep, 0.f, {-45.f}},
        {"sweep a quarter in", Pattern::Sweep, 2.5f, {-22.5f}},
        {"sweep near the end", Pattern::Sweep, 9.9f, {44.1f}},
        {"multiline", Pattern::Multiline, 6.f, {-22.5f, 0.f, 22.5f}},
        {"multisweep a quarter in", Pattern::Multisweep, 2.5f, {-22.5f, -45.f, 0.f}},
        {"spiral at the start", Pattern::Spiral, 0.f, {-45.f}},
        {"spiral a quarter in", Pattern::Spiral, 2.5f, {45.f}},
        {"spiral three quarters in", Pattern::Spiral, 7.5f, {225.f}},
        {"multispiral, four on top of each other", Pattern::Multispiral, 2.5f, {45.f, 45.f, 45.f, 45.f}},
    };
    const auto spawner = AddSpawner();
    for (const AngleCase& c : cases) {
        SCOPED_TRACE(c.what);
        spawner->pattern = c.pattern;
        spawner->patternTimer = c.patternTime;

        const std::vector<sf::Vector2f> directions = spawner->VolleyDirections();

        ASSERT_EQ(directions.size(), c.degrees.size());
        // The order counts as well: multisweep gives its middle bullet first and then those 22.5
        // degrees to either side, while multiline runs from one side to the other.
        for (std::size_t i = 0; i < directions.size(); ++i) {
            ExpectNear(directions[i], Turned(kDown, c.degrees[i]));
        }
    }
}

TEST_F(SpawnerControllerTest, RandomPatternDrawsAWholeDegreeWithinTheOpening) {
    const auto spawner = AddSpawner();
    spawner->pattern = Pattern::Random;
    for (const unsigned int seed : {1u, 2u, 77u}) {
        SCOPED_TRACE(seed);
        std::srand(seed);
        // The remainder is 0 to 89, so the angle is a whole degree from -45 to 44; the upper edge
        // of 45 is not reached.
        const float degrees = static_cast<float>(std::rand() % 90) - 45.f;
        std::srand(seed);

        const std::vector<sf::Vector2f> directions = spawner->VolleyDirections();

        ASSERT_EQ(directions.size(), 1u);
        ExpectNear(directions.front(), Turned(kDown, degrees));
    }
}

TEST_F(SpawnerControllerTest, RandomPatternWithAnOpeningBelowOneDegreeFiresAtMinusHalfWithoutDrawing) {
    // As a whole number this opening is 0, and a remainder by 0 is undefined, so the draw has to
    // be skipped. What is left is minus half the opening, -0.25 degrees.
    const auto spawner = AddSpawner(kDown, 0.5f);
    spawner->pattern = Pattern::Random;
    std::srand(9);
    const int nextDraw = std::rand();
    std::srand(9);

    const std::vector<sf::Vector2f> directions = spawner->VolleyDirections();

    ASSERT_EQ(directions.size(), 1u);
    ExpectNear(directions.front(), Turned(kDown, -0.25f));
    // If the volley had used a draw, this would be the second number of the sequence instead of
    // the first.
    EXPECT_EQ(std::rand(), nextDraw);
}

TEST_F(SpawnerControllerTest, FacingIsNormalisedOnlyWhenItsSquaredLengthReachesTwo) {
    // (1, 1) has a squared length of 2 and is scaled to length 1, about 0.7071 each way. (0.5, 0)
    // has 0.25 and stays short, and (0, 0) is never divided by its length.
    const std::vector<FacingCase> cases = {
        {"straight down", {0.f, 1.f}, {0.f, 1.f}},
        {"full diagonal", {1.f, 1.f}, {0.7071f, 0.7071f}},
        {"short", {0.5f, 0.f}, {0.5f, 0.f}},
        {"none", {0.f, 0.f}, {0.f, 0.f}},
    };
    for (const FacingCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto spawner = AddSpawner(c.given);
        ExpectNear(spawner->direction, c.kept);
        EXPECT_EQ(spawner->speed, 0.f);
        EXPECT_EQ(spawner->pattern, Pattern::Line);
        EXPECT_EQ(spawner->patternTimer, 0.f);
        // Half of the fixture's default opening of 90 degrees.
        EXPECT_EQ(spawner->halfAngle, 45.f);
    }
}

TEST_F(SpawnerControllerTest, SpawnerWithoutFacingFiresTurnedPatternsWithNoDirection) {
    const auto spawner = AddSpawner({0.f, 0.f});
    for (const Pattern pattern : {Pattern::Wave, Pattern::Sweep, Pattern::Multisweep, Pattern::Spiral}) {
        SCOPED_TRACE(pattern);
        spawner->pattern = pattern;
        spawner->patternTimer = 3.f;
        const std::vector<sf::Vector2f> directions = spawner->VolleyDirections();
        ASSERT_FALSE(directions.empty());
        for (const sf::Vector2f& direction : directions) {
            // A zero facing stays zero at every angle. A division by its length would give NaN,
            // which fails here too.
            ExpectNear(direction, {0.f, 0.f});
        }
    }
}

TEST_F(SpawnerControllerTest, FireClockStartsAtARandomHundredthWithinTheInterval) {
    for (const unsigned int seed : {1u, 5u, 123u}) {
        SCOPED_TRACE(seed);
        std::srand(seed);
        // 0 to 999 hundredths, so 0 to 9.99 seconds: a new turret always starts below the 10
        // second interval, and turrets built together need not fire together.
        const float expected = static_cast<float>(std::rand() % 1000) / 100.f;
        std::srand(seed);

        const auto spawner = AddSpawner();

        EXPECT_FLOAT_EQ(spawner->fireTimer, expected);
        EXPECT_GE(spawner->fireTimer, 0.f);
        EXPECT_LE(spawner->fireTimer, 9.99f);
    }
}

TEST_F(SpawnerControllerTest, AimedPatternPointsAtItsTargetNormalisedOnlyWhenFar) {
    // Here the given value is the target's offset from the spawner. (300, 400) is 500 long and
    // becomes (0.6, 0.8), while half a pixel stays as it is.
    const std::vector<FacingCase> offsets = {
        {"target on the spawner", {0.f, 0.f}, {0.f, 0.f}},
        {"target far away", {300.f, 400.f}, {0.6f, 0.8f}},
        {"target half a pixel away", {0.5f, 0.f}, {0.5f, 0.f}},
    };
    const auto spawner = AddSpawner();
    spawner->pattern = Pattern::Aiming;
    for (const FacingCase& c : offsets) {
        SCOPED_TRACE(c.what);
        // Each round adds another player, so the target is set by hand to keep the earlier ones
        // out of the choice.
        spawner->target = AddPlayerAt(kSpawnerPosition + c.given);

        const std::vector<sf::Vector2f> directions = spawner->VolleyDirections();

        ASSERT_EQ(directions.size(), 1u);
        ExpectNear(directions.front(), c.kept);
    }
}

TEST_F(SpawnerControllerTest, AimedPatternWithoutATargetPicksAPlayerFirst) {
    const auto player = AddPlayerAt(kSpawnerPosition + sf::Vector2f(0.f, -500.f));
    const auto spawner = AddSpawner();
    spawner->pattern = Pattern::Aiming;

    const std::vector<sf::Vector2f> directions = spawner->VolleyDirections();

    // The pick is stored in the spawner and not just used for this volley. With a single player,
    // the random choice has only one outcome.
    EXPECT_EQ(spawner->target, player);
    ASSERT_EQ(directions.size(), 1u);
    ExpectNear(directions.front(), {0.f, -1.f});
}

TEST_F(SpawnerControllerTest, AimedPatternWithNoPlayerAnywhereFiresAlongTheFacing) {
    const auto spawner = AddSpawner({1.f, 0.f});
    spawner->pattern = Pattern::Aiming;

    const std::vector<sf::Vector2f> directions = spawner->VolleyDirections();

    // With nobody to pick, the target stays null and must not be read; the facing takes its place.
    EXPECT_EQ(spawner->target, nullptr);
    ASSERT_EQ(directions.size(), 1u);
    ExpectNear(directions.front(), {1.f, 0.f});
}

TEST_F(SpawnerControllerTest, VolleyOfThreeTakesThreeBulletsInTurnAndLaunchesEachFromTheSpawner) {
    const auto pool = AddBullets(3);
    const auto spawner = AddSpawner();
    spawner->pattern = Pattern::Multiline;
    // Starting at the last bullet makes the volley run past the end of the pool and go on from its
    // front.
    objects->nextBullet = 2;

    spawner->FireVolley(spawner->VolleyDirections());

    // Taken in the order 2, 0, 1 from where the pool's turn stood.
    const std::vector<std::shared_ptr<GameObject>> order = {pool[2], pool[0], pool[1]};
    const std::vector<float> degrees = {-22.5f, 0.f, 22.5f};
    for (std::size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(order[i]->active);
        EXPECT_EQ(order[i]->getPosition(), kSpawnerPosition);
        ExpectNear(ForceOn(order[i]), Turned(kDown, degrees[i]) * kBulletSpeed);
    }
    // Three steps through a pool of three bring the turn back to where it stood: (2 + 3) % 3 = 2.
    EXPECT_EQ(objects->nextBullet, 2u);
}

TEST_F(SpawnerControllerTest, EveryVolleyGivesOneShotSoundWhateverItsSize) {
    const HeardSounds sounds;
    // Three bullets are enough for both volleys, since the fourth launch takes one that is already
    // in flight.
    AddBullets(3);
    const auto spawner = AddSpawner();

    spawner->pattern = Pattern::Multiline;
    spawner->FireVolley(spawner->VolleyDirections());
    EXPECT_EQ(sounds.Started(), std::vector<std::string>{"Shot"});
    spawner->pattern = Pattern::Line;
    spawner->FireVolley(spawner->VolleyDirections());
    EXPECT_EQ(sounds.Started(), (std::vector<std::string>{"Shot", "Shot"}));
    spawner->FireVolley({});
    EXPECT_EQ(sounds.Started().size(), 2u) << "an empty volley is silent";
}

TEST_F(SpawnerControllerTest, FiresOneVolleyWhenTheFireClockPassesTheIntervalAndKeepsTheRemainder) {
    const auto pool = AddBullets(4);
    const auto spawner = AddSpawner();
    // 9.95 + 0.04 = 9.99 is still short of the interval of 10. Another 0.02 makes 10.01, which
    // fires once and leaves 0.01 on the clock. The pattern clock started at 0 and has only reached
    // 0.06, so the pattern stays.
    spawner->fireTimer = 9.95f;

    spawner->Update(0.04f);
    EXPECT_EQ(ActiveBullets(), 0);

    spawner->Update(0.02f);
    EXPECT_EQ(ActiveBullets(), 1);
    EXPECT_TRUE(pool[0]->active);
    ExpectNear(ForceOn(pool[0]), kDown * kBulletSpeed);
    EXPECT_NEAR(spawner->fireTimer, 0.01f, kTimerTolerance);
    EXPECT_NEAR(spawner->patternTimer, 0.06f, kTimerTolerance);
    EXPECT_EQ(spawner->pattern, Pattern::Line);
}

TEST_F(SpawnerControllerTest, PatternChangesEveryIntervalToADrawnPatternAndKeepsTheRemainder) {
    const auto spawner = AddSpawner();
    // Keeps the turret from firing in this frame, as this test puts no bullets in the pool.
    spawner->fireTimer = 0.f;
    spawner->patternTimer = 9.99f;
    std::srand(4);
    const int expected = std::rand() % kPatternsDrawn;
    std::srand(4);

    spawner->Update(0.02f);

    EXPECT_EQ(spawner->pattern, expected);
    EXPECT_NEAR(spawner->patternTimer, 0.01f, kTimerTolerance);
}

TEST_F(SpawnerControllerTest, LongFrameChangesThePatternAndFiresAtMostOnce) {
    AddBullets(8);
    const auto spawner = AddSpawner();
    spawner->fireTimer = 0.f;

    // Two and a half intervals in one step. Each clock gives up one interval only, 25 - 10 = 15,
    // so it is still past the limit and the rest waits for later calls.
    spawner->Update(25.f);

    EXPECT_FLOAT_EQ(spawner->patternTimer, 15.f);
    EXPECT_FLOAT_EQ(spawner->fireTimer, 15.f);
    EXPECT_EQ(ActiveBullets(), static_cast<long>(VolleySize(spawner->pattern)));
    EXPECT_EQ(objects->nextBullet, VolleySize(spawner->pattern));
}

TEST_F(SpawnerControllerTest, VolleyInTheFrameOfAPatternChangeUsesTheNewPatternAndTheReducedClock) {
    const auto pool = AddBullets(2);
    const auto spawner = AddSpawner();
    spawner->fireTimer = 9.99f;
    spawner->patternTimer = 9.99f;
    std::srand(SeedDrawing(Pattern::Sweep));

    spawner->Update(0.02f);

    ASSERT_EQ(spawner->pattern, Pattern::Sweep);
    // The sweep moves 9 degrees a second, so 0.01 s after the change it is at 0.09 - 45 = -44.91
    // degrees. Using the clock before it was reduced, 10.01, would give 45.09, on the other side.
    const float sweepDegrees = kFullAngle / 10.f * 0.01f - 45.f;
    ExpectNear(ForceOn(pool[0]), Turned(kDown, sweepDegrees) * kBulletSpeed);
}

TEST_F(SpawnerControllerTest, ChangingToTheAimedPatternPicksARandomPlayerAsTarget) {
    const std::vector<std::shared_ptr<GameObject>> players = {AddPlayerAt({0.f, 0.f}), AddPlayerAt({50.f, 0.f})};
    const auto spawner = AddSpawner();
    spawner->fireTimer = 0.f;
    spawner->patternTimer = 9.99f;
    const unsigned int seed = SeedDrawing(Pattern::Aiming);
    std::srand(seed);
    // The first draw picks the pattern and the second the player, so the first is thrown away
    // here.
    std::rand();
    const auto expected = players[static_cast<std::size_t>(std::rand()) % players.size()];
    std::srand(seed);

    spawner->Update(0.02f);

    EXPECT_EQ(spawner->pattern, Pattern::Aiming);
    EXPECT_EQ(spawner->target, expected);
}

TEST_F(SpawnerControllerTest, ARestartedTurretOpensOnItsFacingLineWhateverItAimedAtBefore) {
    // The player stands to the right, square to the facing, so an aim left over from before would
    // show as (1, 0) instead of (0, 1).
    const auto player = AddPlayerAt(kSpawnerPosition + sf::Vector2f(500.f, 0.f));
    const auto spawner = AddSpawner();
    AddBullets(2);
    spawner->pattern = Pattern::Aiming;
    spawner->target = player;
    spawner->patternTimer = 7.5f;

    spawner->Restart();

    EXPECT_EQ(spawner->pattern, Pattern::Line);
    EXPECT_EQ(spawner->patternTimer, 0.f);
    EXPECT_EQ(spawner->target, nullptr);
    // Restart draws a new starting point for the fire clock, so only its range can be checked
    // here.
    EXPECT_GE(spawner->fireTimer, 0.f);
    EXPECT_LT(spawner->fireTimer, spawner->fireInterval);
    // A clock exactly at the interval already fires, so a step of 0 gives a volley without moving
    // the pattern clock.
    spawner->fireTimer = spawner->fireInterval;
    spawner->Update(0.f);
    ASSERT_EQ(ActiveBullets(), 1);
    for (const auto& bullet : objects->bullets) {
        if (bullet->active) {
            ExpectNear(ForceOn(bullet) / kBulletSpeed, kDown);
        }
    }
}

/*
 * Checks an index of fixed rectangles that is filled with Add, prepared with Build and then
 * queried by area through ForEachNear. The tests identify blockers by the number given to Add:
 * Indexed uses the position in the list, and Visited collects those numbers from a query. They
 * cover which blockers a query must reach or leave out, areas with infinite or NaN sides, clearing
 * and refilling, the boxes attached to a blocker, and coordinates of extreme size.
 */
#include "physics/StaticBlockers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

// NaN compares false with every number, so an area with such a side cannot rule a blocker out by
// comparison; the cases below expect it to visit all three.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kEndless = std::numeric_limits<float>::infinity();

// A small blocker in the top left corner, a wide one along the top that
// spans several cells, and a small one far below the first.
const std::vector<StaticBlockers::Rect> kBlockers = {
    {0.f, 0.f, 10.f, 10.f},
    {200.f, 0.f, 330.f, 10.f},
    {0.f, 500.f, 10.f, 510.f},
};

// Build comes after the last Add, the order each test here keeps before it queries a filled index.
// The boxes stay empty because these queries are judged by the blockers' bounds alone.
StaticBlockers Indexed(const std::vector<StaticBlockers::Rect>& bounds) {
    StaticBlockers index;
    for (std::size_t i = 0; i < bounds.size(); ++i) {
        index.Add(bounds[i], static_cast<std::uint32_t>(i), 0, nullptr, {});
    }
    index.Build();
    return index;
}

// The indices visited, in order, and how many times each.
std::vector<std::uint32_t> Visited(const StaticBlockers& index, StaticBlockers::Rect area) {
    std::vector<std::uint32_t> seen;
    index.ForEachNear(area, [&](const StaticBlockers::Blocker& blocker) { seen.push_back(blocker.index); });
    // Sorting frees the expectations from the visiting order and puts repeats side by side, where
    // adjacent_find can detect them.
    std::sort(seen.begin(), seen.end());
    return seen;
}

struct NearCase {
    std::string name;
    StaticBlockers::Rect area;
    // Blockers that must be visited, and those that must not.
    std::vector<std::uint32_t> near;
    // A blocker named in neither list would go unchecked, so each row places all three in one or
    // the other.
    std::vector<std::uint32_t> far;
};

void PrintTo(const NearCase& c, std::ostream* os) {
    *os << c.name;
}

class StaticBlockersNearTest : public ::testing::TestWithParam<NearCase> {};

TEST_P(StaticBlockersNearTest, EveryBlockerTheAreaMeetsIsVisitedOnceAndFarOnesAreNot) {
    const StaticBlockers index = Indexed(kBlockers);
    // Asked twice: what one query marks must not hide a blocker from the next.
    for (int query = 0; query < 2; ++query) {
        const std::vector<std::uint32_t> seen = Visited(index, GetParam().area);
        EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "a blocker visited twice";
        for (const std::uint32_t near : GetParam().near) {
            EXPECT_EQ(std::count(seen.begin(), seen.end(), near), 1) << "blocker " << near << ", query " << query;
        }
        for (const std::uint32_t far : GetParam().far) {
            EXPECT_EQ(std::count(seen.begin(), seen.end(), far), 0) << "blocker " << far << ", query " << query;
        }
    }
}

// Bounds are inclusive: an area starting at x 10 meets the first blocker, whose right side is 10.
// The area from 150 to 400 covers the whole wide blocker, 200 to 330, which must still be reported
// once although it lies in several cells. Areas may also start or end outside the space the
// blockers occupy.
INSTANTIATE_TEST_SUITE_P(
    Areas, StaticBlockersNearTest,
    ::testing::Values(NearCase{"InsideOne", {2.f, 2.f, 4.f, 4.f}, {0}, {1, 2}},
                      NearCase{"TouchingOnesEdge", {10.f, 5.f, 12.f, 6.f}, {0}, {1, 2}},
                      NearCase{"AWideOneAtItsLeftEnd", {199.f, 2.f, 201.f, 3.f}, {1}, {0, 2}},
                      NearCase{"AWideOneAtItsRightEnd", {329.f, 2.f, 330.f, 3.f}, {1}, {0, 2}},
                      NearCase{"AWideOneOverItsWholeLength", {150.f, 0.f, 400.f, 10.f}, {1}, {0, 2}},
                      NearCase{"TheLowOne", {5.f, 509.f, 6.f, 600.f}, {2}, {0, 1}},
                      NearCase{"FarFromAll", {250.f, 300.f, 260.f, 310.f}, {}, {0, 1, 2}},
                      NearCase{"ReachingInFromBeyondTheGrid", {-100.f, 2.f, 1.f, 3.f}, {0}, {1, 2}},
                      NearCase{"ReachingOutBeyondTheGrid", {320.f, 5.f, 5000.f, 6.f}, {1}, {0, 2}},
                      NearCase{"Everywhere", {-kEndless, -kEndless, kEndless, kEndless}, {0, 1, 2}, {}},
                      NearCase{"ANotANumberSide", {kNaN, 2.f, 4.f, 4.f}, {0, 1, 2}, {}},
                      NearCase{"ANotANumberBottom", {2.f, 2.f, 4.f, kNaN}, {0, 1, 2}, {}}),
    [](const ::testing::TestParamInfo<NearCase>& info) { return info.param.name; });

TEST(StaticBlockersTest, AnEmptyIndexVisitsNothingAndAClearedOneForgetsItsBlockers) {
    StaticBlockers index;
    // Building with no blockers must work too, and even an endless area then finds nothing.
    index.Build();
    EXPECT_TRUE(index.Empty());
    EXPECT_TRUE(Visited(index, {-kEndless, -kEndless, kEndless, kEndless}).empty());

    index = Indexed(kBlockers);
    EXPECT_FALSE(index.Empty());
    // The query below follows without another Build, so Clear alone must leave the index fit to be
    // asked.
    index.Clear();
    EXPECT_TRUE(index.Empty());
    EXPECT_TRUE(Visited(index, {-kEndless, -kEndless, kEndless, kEndless}).empty());

    // Built again over another blocker, that one alone is found, where it stands.
    index.Add({1000.f, 1000.f, 1010.f, 1010.f}, 7, 0, nullptr, {});
    index.Build();
    EXPECT_EQ(Visited(index, {-kEndless, -kEndless, kEndless, kEndless}), std::vector<std::uint32_t>{7});
    EXPECT_EQ(Visited(index, {1005.f, 1005.f, 1006.f, 1006.f}), std::vector<std::uint32_t>{7});
}

// A blocker refers to its boxes as a run: firstBox is the position of the first and boxCount the
// length, and Box looks each one up in the index.
TEST(StaticBlockersTest, EachBlockerKeepsItsOwnBoxesInTheOrderGiven) {
    StaticBlockers index;
    index.Add({0.f, 0.f, 10.f, 10.f}, 0, 0, nullptr, {{0.f, 0.f, 4.f, 4.f}, {6.f, 6.f, 10.f, 10.f}});
    index.Add({50.f, 0.f, 60.f, 10.f}, 1, 0, nullptr, {{50.f, 0.f, 60.f, 10.f}});
    index.Build();
    std::vector<float> lefts;
    index.ForEachNear({-kEndless, -kEndless, kEndless, kEndless}, [&](const StaticBlockers::Blocker& blocker) {
        for (std::uint32_t at = 0; at < blocker.boxCount; ++at) {
            // Adding 1000 times the blocker's number ties each box to its owner: blocker 0 yields
            // 0 and 6, blocker 1 yields 50 + 1000 = 1050. A box handed to the wrong blocker would
            // change the sum.
            lefts.push_back(index.Box(blocker.firstBox + at).left + static_cast<float>(blocker.index) * 1000.f);
        }
    });
    std::sort(lefts.begin(), lefts.end());
    EXPECT_EQ(lefts, (std::vector<float>{0.f, 6.f, 1050.f}));
}

// However far apart the blockers stand, the grid stays small and still finds them.
TEST(StaticBlockersTest, BlockersFarApartAreFoundAtBothEnds) {
    // Floats near 1e30 lie about 7.6e22 apart, so a width of 1e24 survives rounding where one of
    // 10 would vanish. The second blocker is a single point, and so are both query areas, which
    // means they meet the blockers only because touching counts.
    const StaticBlockers index = Indexed({{-1e30f, -1e30f, -1e30f + 1e24f, -1e30f + 1e24f}, {1e30f, 1e30f, 1e30f, 1e30f}});
    EXPECT_EQ(Visited(index, {-1e30f, -1e30f, -1e30f, -1e30f}), std::vector<std::uint32_t>{0});
    EXPECT_EQ(Visited(index, {1e30f, 1e30f, 1e30f, 1e30f}), std::vector<std::uint32_t>{1});
}

}  // namespace

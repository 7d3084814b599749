// The random toolkit: weighted choice with its 1-based result and fallbacks, uniform pick,
// shuffle and the opponent of a team.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "battle/Utilities.h"
#include "engine/World.h"

using AI::Utilities;

namespace {

// Gives each test a world of its own while the static helpers of Utilities are checked, either by
// exact results or by counting many draws. Tests that need a known sequence reseed engine::Random
// just before drawing; the counting tests use tolerances several standard deviations wide.
class UtilitiesTest : public ::testing::Test {
  protected:
    engine::World world;
};

TEST_F(UtilitiesTest, RandomChooseSkipsZeroWeightsAndFallsBackToTheLastPosition) {
    struct Case {
        std::vector<float> weights;
        int expected;
    };
    const std::vector<Case> cases = {
        {{0, 0, 5}, 3},                  // only the third interval has width
        {{0}, 1},                        // a single weight, even 0
        {{7}, 1},       {{0, 0, 0}, 3},  // no interval holds the draw: the last position
        {{}, 0},                         // no weights
    };
    // Repeated because these results must hold for whatever value is drawn.
    for (const auto& c : cases)
        for (int i = 0; i < 200; ++i) EXPECT_EQ(Utilities::RandomChoose(c.weights), c.expected);
}

TEST_F(UtilitiesTest, RandomChooseOnTheUpperEndOfTheDrawReturnsTheLastPosition) {
    // A seed whose first float draw in [0, 5] is exactly 5.
    constexpr std::uint64_t kSeed = 19405080;
    // Checks the premise on a separate source, so the shared one does not lose the draw that
    // matters.
    ASSERT_EQ(engine::RandomSource(kSeed).Range(0.0f, 5.0f), 5.0f) << "the random source changed";
    // Nothing may draw between this line and the next, or the special first value is used up.
    engine::Random::InitState(kSeed);
    // A draw of 5 is not below the first interval's end of 5, and the other two have no width, so
    // the last position is returned despite its weight of 0.
    EXPECT_EQ(Utilities::RandomChoose({5, 0, 0}), 3);
    // Every other draw lands in the first interval.
    for (int i = 0; i < 500; ++i) EXPECT_EQ(Utilities::RandomChoose({5, 0, 0}), 1);
}

TEST_F(UtilitiesTest, RandomChooseFollowsTheWeightsAndIntegerWeightsMatchFloatOnes) {
    std::map<int, int> counts;
    // The explicit vector type selects integer weights; 1 and 3 split 10000 draws into 2500 and
    // 7500.
    for (int i = 0; i < 10000; ++i) ++counts[Utilities::RandomChoose(std::vector<int>{1, 3})];
    EXPECT_NEAR(counts[1], 2500, 250);
    EXPECT_NEAR(counts[2], 7500, 250);

    engine::Random::InitState(42);
    std::vector<int> viaFloat, viaInt;
    for (int i = 0; i < 50; ++i) viaFloat.push_back(Utilities::RandomChoose({2.0f, 1.0f, 4.0f}));
    // Restarting from the same seed repeats the same draws, so the two lists can differ only
    // through the weight type.
    engine::Random::InitState(42);
    for (int i = 0; i < 50; ++i)
        viaInt.push_back(Utilities::RandomChoose(std::vector<int>{2, 1, 4}));
    EXPECT_EQ(viaFloat, viaInt);
}

TEST_F(UtilitiesTest, RandomPickIsUniform) {
    std::map<char, int> counts;
    const std::vector<char> list = {'a', 'b', 'c'};
    for (int i = 0; i < 9000; ++i) ++counts[Utilities::RandomPick(list)];
    for (char c : list) EXPECT_NEAR(counts[c], 3000, 250) << c;
}

TEST_F(UtilitiesTest, DisturbKeepsEveryElementAndReachesEveryOrder) {
    std::vector<int> empty;
    Utilities::Disturb(empty);
    EXPECT_TRUE(empty.empty());
    std::vector<int> one = {9};
    Utilities::Disturb(one);
    EXPECT_EQ(one, std::vector<int>{9});

    std::map<std::vector<int>, int> orders;
    for (int i = 0; i < 6000; ++i) {
        std::vector<int> list = {1, 2, 3};
        Utilities::Disturb(list);
        // Only the copy is sorted, because the shuffled order itself is counted below.
        std::vector<int> sorted = list;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3}));
        ++orders[list];
    }
    // Three elements have 3! = 6 orders, so 6000 shuffles should give about 1000 of each.
    ASSERT_EQ(orders.size(), 6u);
    for (auto& [order, n] : orders) EXPECT_NEAR(n, 1000, 150);

    std::vector<int> five = {5, 4, 3, 2, 1};
    Utilities::Disturb(five);
    std::sort(five.begin(), five.end());
    EXPECT_EQ(five, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(UtilitiesTest, SwapExchangesByValue) {
    std::vector<int> list = {1, 2, 3, 4};
    // The arguments are values, not positions: 1 and 4 stand at indexes 0 and 3, and index 4 would
    // lie outside this list.
    Utilities::Swap(list, 1, 4);
    EXPECT_EQ(list, (std::vector<int>{4, 2, 3, 1}));
    Utilities::Swap(list, 2, 2);
    EXPECT_EQ(list, (std::vector<int>{4, 2, 3, 1}));
    Utilities::Swap(list, 2, 99);  // a value that is not there changes nothing
    EXPECT_EQ(list, (std::vector<int>{4, 2, 3, 1}));
}

TEST_F(UtilitiesTest, OpponentOfEachTeam) {
    EXPECT_EQ(Utilities::Opponent(Team::A), Team::B);
    EXPECT_EQ(Utilities::Opponent(Team::B), Team::A);
    // No team has no opponent, so None maps to itself.
    EXPECT_EQ(Utilities::Opponent(Team::None), Team::None);
}

}  // namespace

// The monkey player on the whole game, seed block by seed block (each block is its own test case,
// so they run in parallel): random taps, long presses, drags, taps outside the screen and two
// presses at once in every scene and through every scene change, with the rules checked after
// every frame. Each block must also have reached every scene from the menu and come back.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <utility>

#include "tests/app/Monkey.h"

namespace {

constexpr int kBlocks = 8;
constexpr int kSeedsPerBlock = 5;
constexpr long kGesturesPerSeed = 2600;
// Seeds a block may add when its own have not yet seen every scene change.
constexpr int kExtraSeeds = 5;

// Every scene from the menu, and the menu again from each: the two matches (left through the
// pause overlay) and the end scene (its button).
const std::set<std::pair<int, int>> kChanges = {{0, 1}, {0, 2}, {1, 0}, {2, 0},
                                                {1, 3}, {2, 3}, {3, 0}};

std::set<std::pair<int, int>> Missing(const monkey::Tally& t) {
    std::set<std::pair<int, int>> missing;
    for (const auto& c : kChanges)
        if (!t.changes.contains(c)) missing.insert(c);
    return missing;
}

std::string Describe(const std::set<std::pair<int, int>>& changes) {
    std::string s;
    for (const auto& [from, to] : changes)
        s += " " + std::to_string(from) + "->" + std::to_string(to);
    return s;
}

class MonkeyBlock : public ::testing::TestWithParam<int> {};

TEST_P(MonkeyBlock, NoRuleBreaksAndEverySceneIsReachedAndLeft) {
    monkey::Tally total;
    const int first = GetParam() * (kSeedsPerBlock + kExtraSeeds);
    for (int i = 0; i < kSeedsPerBlock + kExtraSeeds; ++i) {
        if (i >= kSeedsPerBlock && Missing(total).empty()) break;
        monkey::Monkey m(static_cast<std::uint64_t>(first + i) + 1);
        const bool held = m.Play(kGesturesPerSeed);
        total.Add(m.tally());
        ASSERT_TRUE(held) << m.failure();
    }
    EXPECT_TRUE(Missing(total).empty()) << "scene changes never seen:" << Describe(Missing(total));
    std::printf("monkey block %d: %ld gestures, %ld pointer events, %ld frames, %ld end scenes\n",
                GetParam(), total.gestures, total.pointerEvents, total.frames, total.matchesEnded);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyBlock, ::testing::Range(0, kBlocks));

}  // namespace

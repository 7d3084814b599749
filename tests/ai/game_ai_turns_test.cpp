// The opponent's turns: which raises it answers, how it picks the move of a round, its coins,
// its registration on the event bus, and the fixed opening.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ai/AIConfig.h"
#include "game_ai_fixture.h"

namespace {

using AI::AIMode;
using game_ai_test::AIBoard;

// The first text of a move: the one log entry with a line break (the follow moves first write a
// bare count).
std::string FirstMoveText(const std::vector<std::string>& texts) {
    for (const auto& t : texts)
        if (t.find('\n') != std::string::npos) return t;
    return {};
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

TEST(GameAITurns, TakesItsCoinsFromItsLevelAndLogsThem) {
    auto tables = [] {
        engine::World world({FIVELANES_ASSETS_DIR, {}, 1, false});
        return AI::AIConfig::Load();
    }();
    for (AIMode mode : {AIMode::Easy, AIMode::Normal, AIMode::Hard, AIMode::ExtremeHard}) {
        SCOPED_TRACE(std::string(AI::ToText(mode)));
        AIBoard b(mode);
        int coin = tables->configDic.at(mode).coin;
        EXPECT_EQ(b.aiInfo->Coins(), coin);
        EXPECT_EQ(b.ai->coins(), coin);
        EXPECT_EQ(b.Texts().back(), std::to_string(coin));
        EXPECT_EQ(b.ai->aiTeam, Team::B);
        EXPECT_EQ(b.ai->playerTeam, Team::A);
    }
}

TEST(GameAITurns, IgnoresThePlayersTurnsOpensInRoundOneAndClosesInRoundFive) {
    AIBoard b;
    b.Put(2, Team::A, EHorse::初级骑士);
    // Every weight on the counter move: rounds 1 and 5 must not draw at all.
    b.Weights(1, 0, 0, 0);
    b.ClearLog();
    for (int round = 1; round <= 5; ++round) b.ai->AIAction(Team::A, round);
    EXPECT_TRUE(b.shop->purchases.empty());
    EXPECT_TRUE(b.Texts().empty());

    b.ai->AIAction(Team::B, 1);
    ASSERT_EQ(b.shop->purchases.size(), 1u);
    EXPECT_TRUE(b.Texts().empty()) << "the opening writes no text";

    b.ai->AIAction(Team::B, 5);
    ASSERT_EQ(b.shop->purchases.size(), 2u);
    EXPECT_TRUE(StartsWith(FirstMoveText(b.Texts()), "开始最后一回合行为:\n"));
}

TEST(GameAITurns, MiddleRoundsRunTheMoveTheWeightsDraw) {
    struct Case {
        float against, pressFollow, stalemateFollow, random;
        std::string header;
    };
    const Case cases[] = {
        {1, 0, 0, 0, "AI针对行为开始：\n"},
        {0, 1, 0, 0, "开始压制跟牌行为\n"},
        {0, 0, 1, 0, "开始僵持跟牌行为\n"},
        {0, 0, 0, 1, "AI随机行为开始：\n"},
    };
    for (const Case& c : cases) {
        for (int round = 2; round <= 4; ++round) {
            SCOPED_TRACE(c.header + " round " + std::to_string(round));
            AIBoard b;
            b.Put(3, Team::A, EHorse::初级骑士);
            b.Weights(c.against, c.pressFollow, c.stalemateFollow, c.random);
            b.ClearLog();
            b.ai->AIAction(Team::B, round);
            EXPECT_TRUE(StartsWith(FirstMoveText(b.Texts()), c.header));
            EXPECT_EQ(b.shop->purchases.size(), 1u);
        }
    }
}

TEST(GameAITurns, AnswersOnNextRoundOnlyWhileEnabledAndLeavesTheBusWhenFreed) {
    AIBoard b;
    auto raise = [&](Team team) { b.bus->Invoke(Services::EEvent::OnNextRound, team, 1); };
    raise(Team::B);
    EXPECT_TRUE(b.shop->purchases.empty()) << "not enabled yet";

    b.ai->SetEnabled(true);
    b.ai->SetEnabled(true);  // the same value: still one registration
    raise(Team::B);
    EXPECT_EQ(b.shop->purchases.size(), 1u);
    raise(Team::A);
    EXPECT_EQ(b.shop->purchases.size(), 1u);

    b.ai->SetEnabled(false);
    raise(Team::B);
    EXPECT_EQ(b.shop->purchases.size(), 1u);

    // A bus that outlives the match must never call a freed opponent.
    b.ai->SetEnabled(true);
    b.ai.reset();
    raise(Team::B);
    EXPECT_EQ(b.shop->purchases.size(), 1u);
}

TEST(GameAITurns, OpeningBuysTheWastelandHogExactlyOnLaneThree) {
    AIBoard b(AIMode::Easy, 11);
    const std::set<EHorse> others = {EHorse::初级骑士, EHorse::淑女, EHorse::狂豚,
                                     EHorse::中级骑士};
    std::set<int> lanes;
    std::set<EHorse> kinds;
    for (int i = 0; i < 400; ++i) b.ai->BeginAction();
    for (const auto& p : b.shop->purchases) {
        lanes.insert(p.num);
        if (p.num == 3) {
            EXPECT_EQ(p.type, EHorse::荒原豚);
        } else {
            EXPECT_TRUE(others.contains(p.type)) << ToText(p.type);
            kinds.insert(p.type);
        }
    }
    EXPECT_EQ(lanes, (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(kinds, others);
}

}  // namespace

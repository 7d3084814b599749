// The opponent's moves: what it can see, the counter move's filters, the follow moves with their
// candidate rule and fall-backs, the random move's prices, and the two branches of the closing
// move. Each move's log text is compared whole: the texts are the game's data.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game_ai_fixture.h"

namespace {

using game_ai_test::AIBoard;
using game_ai_test::CatalogueOverlay;
using game_ai_test::Purchase;

// Each test builds a fresh board, places horses, sets what the move depends on (coins, weights,
// counter table) and calls one move of the opponent directly. The outcome is read from two
// records: the purchases the shop collected and the texts in the log. Building the opponent
// already logs its coins, so tests that compare whole texts clear the log after the setup. The
// shop buys nothing, so lanes and coins stay as set and a move can be repeated thousands of times
// on one board to measure its draws. The prefix below starts each visible-lane line; the lane
// number follows it.
const std::string kSeen = "\t发现玩家已揭示卡牌道路：Road ";

// Keeps the order of the lanes, so a caller can check the order as well as the members.
std::vector<int> Nums(const std::vector<Road*>& lanes) {
    std::vector<int> out;
    for (Road* r : lanes) out.push_back(r->num());
    return out;
}

// A text shorter than the prefix gives false: compare then sees fewer characters and reports a
// difference, without throwing.
bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

TEST(GameAIMoves, SeesOnlyFaceUpPlayerHorsesOnLanesItHasNotTaken) {
    AIBoard b;
    // One situation per lane: 1 and 5 hold a face-up player horse, 2 a face-down one, 3 a face-up
    // one beside the opponent's own horse, and 4 is empty.
    b.Put(1, Team::A, EHorse::初级骑士);
    b.Put(2, Team::A, EHorse::中级骑士, /*faceDown=*/true);
    b.Put(3, Team::A, EHorse::狂豚);
    b.Put(3, Team::B, EHorse::淑女);
    b.Put(5, Team::A, EHorse::教官);

    // The text already in the string must survive, which shows that the visible lanes are appended
    // to the caller's log and do not replace it.
    std::string log = "head\n";
    EXPECT_EQ(Nums(b.ai->GetVisibleRoads(log)), (std::vector<int>{1, 5}));
    EXPECT_EQ(log, "head\n" + kSeen + "1\n" + kSeen + "5\n");

    // Only the opponent's own horse takes a lane out here, so the face-down lane 2 and the empty
    // lane 4 both stay in.
    EXPECT_EQ(Nums(b.ai->GetPutableRoads(false)), (std::vector<int>{1, 2, 4, 5}));
    std::vector<int> shuffled = Nums(b.ai->GetPutableRoads(true));
    EXPECT_EQ(std::set<int>(shuffled.begin(), shuffled.end()), (std::set<int>{1, 2, 4, 5}));
    // The set above would hide a lane returned twice; the size catches it.
    EXPECT_EQ(shuffled.size(), 4u);
}

// Nothing to see: the counter move logs its fall-back and the follow moves go straight to the
// random move (the fall-back weights allow only the random move).
TEST(GameAIMoves, WithNothingVisibleEveryMoveFallsBackToTheRandomMove) {
    struct Case {
        // A member pointer lets one loop body drive all three moves.
        void (AI::GameAI::*move)();
        std::string text;
    };
    const Case cases[] = {
        {&AI::GameAI::AgainstAction, "AI针对行为开始：\n\t金币不足或未发现可针对道路,采用其他行为"},
        {&AI::GameAI::PressFollowAction, "开始压制跟牌行为\n\t无可跟牌道路,进行随机行为"},
        {&AI::GameAI::StalemateFollowAction, "开始僵持跟牌行为\n\t无可跟牌道路,进行随机行为"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        AIBoard b;
        // Two different reasons for seeing nothing: the horse on lane 1 is face down, and lane 2
        // is already taken by the opponent.
        b.Put(1, Team::A, EHorse::高级骑士, /*faceDown=*/true);
        b.Put(2, Team::A, EHorse::初级骑士);
        b.Put(2, Team::B, EHorse::荒原豚);
        b.Weights(0, 0, 0, 1);
        b.ClearLog();
        (b.ai.get()->*c.move)();
        auto texts = b.Texts();
        // Exactly two texts means one hand-over. A press-follow that went through the stalemate
        // follow first would leave a third.
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0], c.text);
        EXPECT_TRUE(StartsWith(texts[1], "AI随机行为开始：\n")) << texts[1];
        ASSERT_EQ(b.shop->purchases.size(), 1u);
        EXPECT_NE(b.shop->purchases[0].num, 2) << "the opponent already holds lane 2";
    }
}

TEST(GameAIMoves, CounterSkipsKindsWithoutCounterAndCountersItCannotPay) {
    AIBoard b;
    // The kind without a counter is filtered before any price is looked up: None has no price.
    const std::map<EHorse, EHorse> table = {{EHorse::淑女, EHorse::None},
                                            {EHorse::高级骑士, EHorse::超级骑士},
                                            {EHorse::初级骑士, EHorse::中级骑士},
                                            {EHorse::荒原豚, EHorse::初级骑士}};
    // The opponent keeps only a pointer to this map, so the map must live as long as the moves
    // that use it.
    b.ai->againstDic = &table;
    ASSERT_EQ(b.Price(EHorse::超级骑士), 4);
    ASSERT_EQ(b.Price(EHorse::中级骑士), 2);
    ASSERT_EQ(b.Price(EHorse::初级骑士), 1);
    b.Put(1, Team::A, EHorse::淑女);
    b.Put(2, Team::A, EHorse::高级骑士);
    b.Put(4, Team::A, EHorse::初级骑士);
    b.Put(5, Team::A, EHorse::荒原豚);
    // With 3 coins lane 1 drops out for lack of a counter and lane 2 because its counter costs 4.
    // Lanes 4 and 5 stay, with counters at 2 and 1.
    b.aiInfo->SetCoins(3);

    const std::string head = "AI针对行为开始：\n" + kSeen + "1\n" + kSeen + "2\n" + kSeen + "4\n" +
                             kSeen + "5\n\t移除无针对卡牌或与买不起的道路后剩余:Road  4 5\n";
    const std::map<int, Purchase> byLane = {{4, {EHorse::中级骑士, 4}}, {5, {EHorse::初级骑士, 5}}};
    std::set<int> targets;
    // The target is drawn, so one call could show only one of the two lanes. Forty calls make it
    // practically certain that both turn up.
    for (int i = 0; i < 40; ++i) {
        b.ClearLog();
        b.shop->purchases.clear();
        b.ai->AgainstAction();
        ASSERT_EQ(b.shop->purchases.size(), 1u);
        Purchase p = b.shop->purchases[0];
        // This must stop the test before the lookup below, because at() throws for a lane that is
        // not in the map.
        ASSERT_TRUE(byLane.contains(p.num)) << "lane " << p.num;
        EXPECT_EQ(p, byLane.at(p.num));
        EXPECT_EQ(b.Texts(),
                  (std::vector<std::string>{head + "\t最终决策：在Road " + std::to_string(p.num) +
                                            "购买" + std::string(ToText(p.type))}));
        targets.insert(p.num);
    }
    EXPECT_EQ(targets, (std::set<int>{4, 5})) << "the target is drawn among the remaining lanes";
}

TEST(GameAIMoves, PressFollowWithoutAStrongerKindFallsThroughStalemateToRandom) {
    AIBoard b;
    // Only this one horse is changed, not the catalogue. No kind reaches damage 99, so neither a
    // stronger nor an equal kind exists and both follow moves must give up.
    b.Put(2, Team::A, EHorse::初级骑士)->damage = 99;
    b.ClearLog();
    b.ai->PressFollowAction();
    auto texts = b.Texts();
    // The press-follow writes two entries, its bare candidate count and then its own text; the
    // stalemate follow and the random move add one each.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], "0") << "no kind is stronger";
    EXPECT_EQ(texts[1],
              "开始压制跟牌行为\n" + kSeen + "2\n\t无法购买可压制Road 2的马匹，尝试进行僵持跟牌");
    EXPECT_EQ(texts[2],
              "开始僵持跟牌行为\n" + kSeen + "2\n\t无法购买可压制Road 2的马匹，尝试进行随机跟牌");
    EXPECT_TRUE(StartsWith(texts[3], "AI随机行为开始：\n")) << texts[3];
    // Three moves ran, but only the last of them found something to buy.
    EXPECT_EQ(b.shop->purchases.size(), 1u);
}

TEST(GameAIMoves, PressFollowBuysTheCheapestStrongerKindOrFollowsEvenWhenItCannotPay) {
    AIBoard b;
    // The shipped catalogue: damage 2 junior knight; the only price-2 kind above it is the
    // intermediate knight.
    ASSERT_EQ(b.Damage(EHorse::初级骑士), 2);
    ASSERT_EQ(b.Damage(EHorse::中级骑士), 3);
    ASSERT_EQ(b.Price(EHorse::中级骑士), 2);
    b.Put(4, Team::A, EHorse::初级骑士);
    int stronger = 0;
    std::set<EHorse> equalCheapest;
    for (const horseUnit& u : b.horseFactory->Catalogue().horses) {
        // Each comparison adds 0 or 1. Price plays no part, because the count the move logs covers
        // the stronger kinds at any price.
        stronger += u.damage > 2;
        // These are the kinds the stalemate follow may choose with a single coin: damage equal to
        // the junior knight's, at price 1.
        if (u.damage == 2 && u.price == 1) equalCheapest.insert(u.type);
    }
    ASSERT_FALSE(equalCheapest.empty());

    b.ClearLog();
    b.ai->PressFollowAction();
    EXPECT_EQ(b.Texts(), (std::vector<std::string>{std::to_string(stronger),
                                                   "开始压制跟牌行为\n" + kSeen +
                                                       "4\n\t最终决策：在Road 4 购买中级骑士"}));
    EXPECT_EQ(b.shop->purchases, (std::vector<Purchase>{{EHorse::中级骑士, 4}}));

    // One coin: the stronger kind cannot be paid, the stalemate follow buys an equal one of
    // price 1.
    b.aiInfo->SetCoins(1);
    b.ClearLog();
    // Without this the first purchase read below would still be the intermediate knight from the
    // first half.
    b.shop->purchases.clear();
    b.ai->PressFollowAction();
    auto texts = b.Texts();
    // The count, the failed press-follow and the stalemate follow. A fourth text would mean that
    // the random move was reached too.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1],
              "开始压制跟牌行为\n" + kSeen + "4\n\t无法购买可压制Road 4的马匹，尝试进行僵持跟牌");
    ASSERT_EQ(b.shop->purchases.size(), 1u);
    // Several kinds may qualify and one is drawn, so the expected text is built from the kind
    // bought, after checking that it is a permitted one.
    const EHorse bought = b.shop->purchases[0].type;
    EXPECT_TRUE(equalCheapest.contains(bought)) << ToText(bought);
    EXPECT_EQ(b.shop->purchases[0].num, 4);
    EXPECT_EQ(texts[2], "开始僵持跟牌行为\n" + kSeen + "4\n\t最终决策：在Road 4 购买" +
                            std::string(ToText(bought)));
}

TEST(GameAIMoves, FollowCandidatesAreTheCheapestMatchingKindsDrawnAtRandom) {
    AIBoard b(AI::AIMode::Easy, 3);
    b.Put(3, Team::A, EHorse::荒原豚);
    int against = b.Damage(EHorse::荒原豚);
    std::set<EHorse> cheapest;
    // Starts above the price-4 kinds. The horse's own kind is in the catalogue with this same
    // damage, so the first pass has at least one match.
    int minPrice = 5;
    for (const horseUnit& u : b.horseFactory->Catalogue().horses)
        if (u.damage == against) minPrice = std::min(minPrice, u.price);
    for (const horseUnit& u : b.horseFactory->Catalogue().horses)
        if (u.damage == against && u.price == minPrice) cheapest.insert(u.type);
    // With a single candidate the final comparison would hold even if nothing were drawn at
    // random.
    ASSERT_GE(cheapest.size(), 2u) << "the test needs several equal kinds of one price";

    std::set<EHorse> bought;
    for (int i = 0; i < 60; ++i) b.ai->StalemateFollowAction();
    for (const auto& p : b.shop->purchases) {
        EXPECT_EQ(p.num, 3);
        bought.insert(p.type);
    }
    // Equality checks both directions: no dearer or unequal kind was bought, and none of the
    // cheapest was left out over the 60 calls.
    EXPECT_EQ(bought, cheapest);
}

TEST(GameAIMoves, RandomMoveDrawsOnlyAffordablePricesWithTheirWeights) {
    AIBoard b(AI::AIMode::Easy, 5);
    b.aiInfo->SetCoins(2);
    // Prices 3 and 4 carry almost all the weight but cost more than 2 coins. They must leave the
    // draw before it is made; weights 1 and 3 remain, so price 2 comes up 3 / (1 + 3) = 0.75 of
    // the time.
    b.ai->config.randomBuyPossibility = {{1, 1}, {2, 3}, {3, 50}, {4, 50}};
    const int n = 2000;
    std::map<int, int> byPrice;
    std::map<int, int> byLane;
    for (int i = 0; i < n; ++i) b.ai->RandomAction();
    ASSERT_EQ(b.shop->purchases.size(), static_cast<std::size_t>(n));
    for (const auto& p : b.shop->purchases) {
        ++byPrice[b.Price(p.type)];
        ++byLane[p.num];
    }
    EXPECT_EQ(byPrice.size(), 2u) << "only prices 1 and 2 are affordable";
    // Over 2000 draws the standard deviation of this share is about 0.01, so the tolerance is some
    // four deviations wide.
    EXPECT_NEAR(byPrice[2] / double(n), 0.75, 0.04);
    // The free lanes are shuffled: each of the five is drawn about as often.
    ASSERT_EQ(byLane.size(), 5u);
    for (const auto& [lane, count] : byLane) EXPECT_NEAR(count / double(n), 0.2, 0.04) << lane;

    // The log was not cleared, so its last entry belongs to the last purchase.
    auto texts = b.Texts();
    const std::string& last = texts.back();
    const Purchase& p = b.shop->purchases.back();
    EXPECT_EQ(last, "AI随机行为开始：\n\t随机价格：" + std::to_string(b.Price(p.type)) +
                        "\n\t随机马匹：" + std::string(ToText(p.type)) + "\n\t随机道路编号：" +
                        std::to_string(p.num));
}

TEST(GameAIMoves, ClosingBuysACounterOnlyWhenItCostsExactlyTheCoinsLeft) {
    const std::map<EHorse, EHorse> table = {{EHorse::中级骑士, EHorse::高级骑士}};
    {
        SCOPED_TRACE("3 coins, a price-3 counter");
        AIBoard b;
        b.ai->againstDic = &table;
        ASSERT_EQ(b.Price(EHorse::高级骑士), 3);
        b.Put(4, Team::A, EHorse::中级骑士);
        // The counter to the horse on lane 4 costs 3, exactly the coins held, so the counter
        // branch runs and no follow or random decision is logged.
        b.aiInfo->SetCoins(3);
        b.ClearLog();
        b.ai->FinalAction();
        EXPECT_EQ(
            b.Texts(),
            (std::vector<std::string>{"开始最后一回合行为:\n" + kSeen +
                                      "4\n\t采用针对策略\n\t最终决策：在Road 4购买高级骑士"}));
        EXPECT_EQ(b.shop->purchases, (std::vector<Purchase>{{EHorse::高级骑士, 4}}));
    }
    // 7 coins: spend as much as possible, a price-4 kind on the first lane free for the opponent.
    struct Case {
        float random, pressFollow;
        std::string decision;
    };
    for (const Case& c : {Case{0, 1, "\t采用跟牌决策\n"}, Case{1, 0, "\t采用随机决策\n"}}) {
        SCOPED_TRACE("7 coins, " + c.decision);
        AIBoard b(AI::AIMode::Easy, 9);
        // The same table offers a price-3 counter for lane 2, but 3 is not 7, so the closing move
        // must pass it over.
        b.ai->againstDic = &table;
        // Lane 1 is taken by the opponent itself, which makes lane 2 the first free one.
        b.Put(1, Team::B, EHorse::荒原豚);
        b.Put(2, Team::A, EHorse::中级骑士);
        b.aiInfo->SetCoins(7);
        b.Weights(0, c.pressFollow, 0, c.random);
        b.ClearLog();
        b.ai->FinalAction();
        ASSERT_EQ(b.shop->purchases.size(), 1u);
        Purchase p = b.shop->purchases[0];
        EXPECT_EQ(p.num, 2);
        EXPECT_EQ(b.Price(p.type), 4);
        EXPECT_EQ(b.Texts(), (std::vector<std::string>{
                                 "4", "开始最后一回合行为:\n" + kSeen + "2\n\t采用随机或是跟牌\n" +
                                          c.decision + "\t最终决策：在Road 2购买" +
                                          std::string(ToText(p.type))}));
    }
}

// Without a counter to buy, the counter move hands over to the move its weights draw, in the
// order random, press-follow, stalemate-follow.
TEST(GameAIMoves, CounterFallsBackToTheMoveItsWeightsDraw) {
    const std::map<EHorse, EHorse> table = {{EHorse::初级骑士, EHorse::None}};
    struct Case {
        float pressFollow, stalemateFollow, random;
        std::string header;
    };
    const Case cases[] = {
        {1, 0, 0, "开始压制跟牌行为\n"},
        {0, 1, 0, "开始僵持跟牌行为\n"},
        {0, 0, 1, "AI随机行为开始：\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        AIBoard b;
        b.ai->againstDic = &table;
        b.Put(3, Team::A, EHorse::初级骑士);
        // The counter weight stays at 1 although that move has just failed. The fall-back draw has
        // to leave it out, or the named move would no longer be certain.
        b.Weights(1, c.pressFollow, c.stalemateFollow, c.random);
        b.ClearLog();
        b.ai->AgainstAction();
        auto texts = b.Texts();
        // Also guards the search below, which starts at the second text.
        ASSERT_GE(texts.size(), 2u);
        EXPECT_TRUE(StartsWith(texts[0], "AI针对行为开始：\n")) << texts[0];
        // The next move's own lines (the press-follow first logs its candidate count).
        EXPECT_TRUE(std::any_of(texts.begin() + 1, texts.end(),
                                [&](const std::string& t) { return StartsWith(t, c.header); }));
    }
}

// In the last round the follow decision weighs twice its weight against the random one.
TEST(GameAIMoves, ClosingDecisionWeighsTheFollowTwice) {
    AIBoard b(AI::AIMode::Easy, 3);
    b.Put(1, Team::B, EHorse::荒原豚);
    b.aiInfo->SetCoins(7);
    // Equal weights, with the follow doubled: 2 / (2 + 1) = 2/3. Without the doubling the share
    // would be 1/2, far outside the tolerance.
    b.Weights(0, 1, 0, 1);
    const int n = 3000;
    int follows = 0;
    for (int i = 0; i < n; ++i) {
        // Otherwise the follow texts of earlier passes would be counted again.
        b.ClearLog();
        b.ai->FinalAction();
        for (const std::string& t : b.Texts())
            if (t.find("\t采用跟牌决策\n") != std::string::npos) ++follows;
    }
    EXPECT_NEAR(follows / double(n), 2.0 / 3.0, 0.03);
}

TEST(GameAIMoves, ClosingFollowDecisionTakesTheFirstOfTheStrongest) {
    // Price-4 kinds in catalogue order with damage 5, 7, 7, 5.
    CatalogueOverlay overlay([](nlohmann::json& so) {
        const std::map<std::string, int> damage = {
            {"灯笼圆盾", 5}, {"超级骑士", 7}, {"冠军", 7}, {"魔山", 5}};
        // The records are edited in place, so the catalogue order that settles the tie is
        // unchanged.
        for (auto& h : so["horses"])
            if (damage.contains(h["type"])) h["damage"] = damage.at(h["type"]);
    });
    // The overlay is declared before the board, so its directory is removed only after the board
    // is gone.
    AIBoard b(AI::AIMode::Easy, 1, overlay.dir());
    ASSERT_EQ(
        b.horseFactory->GetHorsesByPrice(4),
        (std::vector<EHorse>{EHorse::灯笼圆盾, EHorse::超级骑士, EHorse::冠军, EHorse::魔山}));
    b.Weights(0, 1, 0, 0);
    b.ai->FinalAction();
    // Two kinds share the top damage of 7, and the earlier one must win. On an empty board the
    // first free lane is 1.
    EXPECT_EQ(b.shop->purchases, (std::vector<Purchase>{{EHorse::超级骑士, 1}}));
}

}  // namespace

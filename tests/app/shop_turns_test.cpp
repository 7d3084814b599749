// The turn order of the shopping phase: who buys next, the rounds, the OnNextRound raises and
// the end of the phase, as driven by placements on the real match scene.
#include "tests/app/MatchFixture.h"

namespace {

using match_test::MatchFixture;
using Raises = std::vector<std::pair<Team, int>>;

struct TurnCase {
    const char* name;
    // One placement per entry, each by the side whose turn it is, on its next free lane.
    std::vector<EHorse> purchases;
    Raises expected;
};

void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << c.name;
}

class TurnTable : public MatchFixture, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnTable, RaisesAndEnd) {
    const TurnCase& c = GetParam();
    int lane[3] = {0, 0, 0};
    for (EHorse kind : c.purchases) {
        ASSERT_FALSE(runner.log().Contains("FightReady")) << "bought after the end";
        int& next = lane[static_cast<int>(shop->curTeam)];
        Put(kind, ++next);
    }
    EXPECT_EQ(raises, c.expected);
    // The last placement ends the phase without a raise of its own.
    EXPECT_EQ(runner.log().Count("FightReady"), 1u);
    EXPECT_TRUE(core->startButton->gameObject()->activeSelf());
    EXPECT_FALSE(Putter().gameObject()->activeSelf());
    EXPECT_FALSE(shop->shopRoundText->transform()->parent()->gameObject()->activeSelf());
}

constexpr EHorse k1 = EHorse::初级骑士;  // price 1
constexpr EHorse k2 = EHorse::中级骑士;  // price 2
constexpr EHorse k3 = EHorse::高级骑士;  // price 3
constexpr EHorse k4 = EHorse::灯笼圆盾;  // price 4

INSTANTIATE_TEST_SUITE_P(Shop, TurnTable,
                         ::testing::Values(
                             // Both sides buy five: rounds 1 to 5, A first in each, nine raises.
                             TurnCase{"BothBuyFive",
                                      {k1, k1, k1, k1, k1, k1, k1, k1, k1, k1},
                                      {{Team::B, 1},
                                       {Team::A, 2},
                                       {Team::B, 2},
                                       {Team::A, 3},
                                       {Team::B, 3},
                                       {Team::A, 4},
                                       {Team::B, 4},
                                       {Team::A, 5},
                                       {Team::B, 5}}},
                             // A spends its last coin (exactly the price) in its third purchase:
                             // from then on every turn of B is a round of its own.
                             TurnCase{"AOutOfCoinsAfterThird",
                                      {k4, k1, k3, k1, k3, k1, k1, k1},
                                      {{Team::B, 1},
                                       {Team::A, 2},
                                       {Team::B, 2},
                                       {Team::A, 3},
                                       {Team::B, 3},
                                       {Team::B, 4},
                                       {Team::B, 5}}},
                             // B cannot buy after its third purchase; A goes on alone.
                             TurnCase{"BOutOfCoins",
                                      {k1, k4, k1, k4, k1, k2, k1, k1},
                                      {{Team::B, 1},
                                       {Team::A, 2},
                                       {Team::B, 2},
                                       {Team::A, 3},
                                       {Team::B, 3},
                                       {Team::A, 4},
                                       {Team::A, 5}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchFixture, RoundLabelFollowsTheRound) {
    EXPECT_EQ(shop->shopRoundText->text(), "1/5");
    Put(k1, 1);
    EXPECT_EQ(shop->shopRoundText->text(), "1/5");
    Put(k1, 1);
    EXPECT_EQ(shop->CurRound(), 2);
    EXPECT_EQ(shop->shopRoundText->text(), "2/5");
}

TEST_F(MatchFixture, ComputerPurchaseRefusalsKeepTheTurnAndTheCoins) {
    Put(k4, 1);  // A: 6 left
    Put(k4, 1);  // B: 6 left
    Put(k4, 2);  // A: 2 left
    Put(k1, 2);  // B: 5 left; A's turn with 2 coins
    raises.clear();

    EXPECT_FALSE(shop->AIShopRequest(k4, 3));
    EXPECT_TRUE(runner.log().Contains("AI购买灯笼圆盾失败,AI所持有金币:2,目标价格:4"));
    // A taken end and a lane that does not exist are refused before anything is spent.
    EXPECT_FALSE(shop->AIShopRequest(k1, 1));
    EXPECT_FALSE(shop->AIShopRequest(k1, 6));
    EXPECT_EQ(Player(Team::A).Coins(), 2);
    EXPECT_EQ(Player(Team::A).ownHorses.size(), 2u);
    EXPECT_EQ(shop->curTeam, Team::A);
    EXPECT_TRUE(raises.empty());

    // Coins exactly equal to the price buy the horse.
    Put(k2, 3);
    EXPECT_EQ(Player(Team::A).Coins(), 0);
    EXPECT_TRUE(runner.log().Contains("AI购买中级骑士成功,剩余金币0"));
}

}  // namespace

namespace {

using match_test::MatchFixture;

// Once shopping has ended, and during the fight, the shop does nothing: the open button looks
// inactive and opens nothing, a card buys nothing, and the computer's path is refused.
TEST_F(MatchFixture, TheShopDoesNothingOnceShoppingHasEnded) {
    for (int i = 1; i <= 10; ++i) Put(k1, (i + 1) / 2);
    ASSERT_TRUE(core->startButton->gameObject()->activeSelf());
    EXPECT_FALSE(shop->openButton->interactable);

    for (bool fighting : {false, true}) {
        SCOPED_TRACE(fighting ? "fighting" : "start button shown");
        if (fighting) core->StartFight();
        ClickOpenButton();
        runner.Frames(15);
        EXPECT_FALSE(shop->ifShow);
        shop->ShowShop();
        EXPECT_FALSE(shop->ifShow);
        shop->ShopRequest(Card(k1));
        EXPECT_FALSE(shop->AIShopRequest(k1, 1));
        for (Team t : {Team::A, Team::B}) {
            EXPECT_EQ(Player(t).ownHorses.size(), 5u);
            EXPECT_EQ(Player(t).Coins(), 5);
        }
        EXPECT_EQ(Putter().HeldHorse(), nullptr);
    }
}

}  // namespace

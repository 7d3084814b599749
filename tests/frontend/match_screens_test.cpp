// What the match screens tell a player: the banner's words in every phase, the lane summary's
// words for what a lane saw, the end scene's verdict, the hand-off cover between two players,
// the card panel's hints and long press, and pop-ups kept inside the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameScene.h"
#include "battle/GameCore.h"
#include "battle/Horse.h"
#include "battle/Road.h"
#include "battle/RoadManager.h"
#include "engine/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/KeepOnScreen.h"
#include "frontend/EndChoices.h"
#include "frontend/HandoffCover.h"
#include "frontend/LaneReport.h"
#include "frontend/MatchView.h"
#include "frontend/ShopHints.h"
#include "frontend/Widgets.h"
#include "services/ServiceLocator.h"
#include "shop/HorsePutter.h"
#include "shop/IShop.h"
#include "shop/ShopItem.h"
#include "shop/ShopManager.h"
#include "tests/frontend/FrontendFixture.h"

namespace {

using Services::ServiceLocator;

// Checks the match screens on two levels. The text functions for banner, lane and verdict get
// hand-filled values and need no world, while the MatchScreen tests load the real game scene and
// drive it with placements, taps and frames. In a two-player match each placement passes the turn
// and raises the hand-off cover, so a test has to tap the cover away before it can use the card
// panel. The last test needs only a camera and a canvas to check how pop-ups are pushed back
// inside the screen.
TEST(MatchText, TheBannerNamesTheSideAndTheNextStepInEveryPhase) {
    struct Case {
        bool twoPlayers;
        GameState state;
        bool fightReady;
        Team turn;
        bool holding;
        const char* text;
    } cases[] = {
        {true, GameState::Shopping, false, Team::A, false, "轮到A队 · 选一匹马"},
        {true, GameState::Shopping, false, Team::B, true, "轮到B队 · 放到你这一侧的一条路上"},
        {false, GameState::Shopping, false, Team::A, false, "轮到你 · 选一匹马"},
        {false, GameState::Shopping, false, Team::B, false, "轮到电脑 · 选一匹马"},
        {true, GameState::Shopping, true, Team::B, false, "点击开始对战"},
        {false, GameState::Fighting, false, Team::A, false, "对战中"},
    };
    for (const Case& c : cases) {
        MatchView v;
        v.twoPlayers = c.twoPlayers;
        v.state = c.state;
        v.fightReady = c.fightReady;
        v.turn = c.turn;
        v.holding = c.holding;
        EXPECT_EQ(matchtext::BannerText(v), c.text);
        // No row sets randomLevel, so the level text stays empty; only the view after the loop,
        // with Hard, gets one.
        EXPECT_EQ(matchtext::LevelText(v), "");
    }
    MatchView random;
    random.randomLevel = AI::AIMode::Hard;
    EXPECT_EQ(matchtext::LevelText(random), "随机模式 · Hard");
}

// Builds a side whose horse is present, with every outcome flag left at its default. When ori and
// damage differ, LaneText adds the change, as in 1→5; equal values add nothing.
LaneSide Side(EHorse kind, int ori, int damage) {
    LaneSide s;
    s.present = true;
    s.kind = kind;
    s.oriDamage = ori;
    s.damage = damage;
    return s;
}

TEST(LaneText, EachLaneSaysWhoScoredOrWhyNobodyDid) {
    struct Case {
        const char* name;
        LaneLog log;
        bool twoPlayers;
        const char* text;
    };
    std::vector<Case> cases;
    // A default log has no horse present on either side, which reads as an empty lane.
    cases.push_back({"empty", {}, true, "空路"});
    {
        LaneLog l;
        l.sides = {Side(EHorse::高级骑士, 4, 4), Side(EHorse::中级骑士, 3, 3)};
        l.sides[0].arrived = true;
        l.sides[0].score = 1;
        l.sides[1].died = true;
        l.kill = true;
        l.killer = Team::A;
        l.killerDamage = 4;
        l.victimDamage = 3;
        // With one player, Team A is addressed as "you". The two kinds differ, so the horses are
        // named without their team.
        cases.push_back({"kill", l, false, "你得分 · 高级骑士击败中级骑士（伤害 4 对 3）"});
    }
    {
        LaneLog l;
        l.sides = {Side(EHorse::中级骑士, 3, 3), Side(EHorse::中级骑士, 3, 3)};
        l.tie = true;
        cases.push_back({"tie of twins", l, true, "平局 · 伤害相同（3 对 3）"});
    }
    {
        LaneLog l;
        // Only B's side is filled, so A's stays absent and the text gives the missing opponent as
        // the reason. A score of 2 is spelled out, while a score of 1 is just "scores".
        l.sides[1] = Side(EHorse::冠军, 2, 2);
        l.sides[1].arrived = true;
        l.sides[1].score = 2;
        cases.push_back({"unopposed champion", l, false, "电脑得2分 · 对面无马"});
    }
    {
        LaneLog l;
        l.sides = {Side(EHorse::小孩, 1, 1), Side(EHorse::飓风, 3, 3)};
        // A's horse is present and alive but did not arrive, so the freeze explains B's point. B's
        // silence is added at the end although B scored.
        l.sides[0].frozen = true;
        l.sides[1].arrived = true;
        l.sides[1].score = 1;
        l.sides[1].silenced = true;
        cases.push_back({"frozen opponent", l, true, "B队得分 · 小孩被冻住 · 飓风被沉默"});
    }
    {
        LaneLog l;
        l.sides = {Side(EHorse::小孩, 1, 5), Side(EHorse::小孩, 1, 2)};
        l.sides[0].arrived = true;
        l.sides[0].score = 1;
        l.sides[1].died = true;
        l.kill = true;
        l.killer = Team::A;
        l.killerDamage = 5;
        l.victimDamage = 2;
        // Both horses are of the same kind, so each name carries its team; otherwise the line
        // could not tell killer from victim. Both damages also differ from their base, so two
        // changes follow: 1→5 and 1→2.
        cases.push_back({"twins with skills", l, true,
                         "A队得分 · A队的小孩击败B队的小孩（伤害 5 对 2） · A队的小孩伤害 1→5 · "
                         "B队的小孩伤害 1→2"});
    }
    {
        LaneLog l;
        l.sides = {Side(EHorse::淑女, 1, 1), Side(EHorse::初级骑士, 2, 2)};
        l.sides[0].arrived = l.sides[1].arrived = true;
        // Both sides arrive and score with no kill recorded, which LaneText words as having passed
        // without a fight.
        l.sides[0].score = l.sides[1].score = 1;
        cases.push_back({"both through", l, true, "双方都得分 · 没有交手"});
    }
    {
        LaneLog l;
        l.sides = {Side(EHorse::初级骑士, 2, 2), Side(EHorse::初级骑士, 2, 2)};
        // Both died, but neither kill nor tie is set; the two died flags alone select this text.
        l.sides[0].died = l.sides[1].died = true;
        cases.push_back({"both dead", l, true, "无人得分 · 同归于尽"});
    }
    for (const Case& c : cases)
        EXPECT_EQ(lanereport::LaneText(c.log, c.twoPlayers), c.text) << c.name;
}

// Against the computer the player is Team A, so a win for B reads as a defeat; with two players
// the winning team is named instead. A draw reads the same in both modes. The top level has no
// successor, hence nullopt.
TEST(EndText, TheVerdictIsFromThePlayersSideAndTheLevelsRiseToTheTop) {
    EXPECT_EQ(EndChoices::VerdictText(Team::A, false), "胜利");
    EXPECT_EQ(EndChoices::VerdictText(Team::B, false), "失败");
    EXPECT_EQ(EndChoices::VerdictText(Team::None, false), "平局");
    EXPECT_EQ(EndChoices::VerdictText(Team::A, true), "A队获胜");
    EXPECT_EQ(EndChoices::VerdictText(Team::B, true), "B队获胜");
    EXPECT_EQ(EndChoices::VerdictText(Team::None, true), "平局");
    EXPECT_EQ(EndChoices::NextLevel(AI::AIMode::Easy), AI::AIMode::Normal);
    EXPECT_EQ(EndChoices::NextLevel(AI::AIMode::Hard), AI::AIMode::ExtremeHard);
    EXPECT_EQ(EndChoices::NextLevel(AI::AIMode::ExtremeHard), std::nullopt);
}

// The standard match scene, opened on its own: two players with the core's presets.
struct MatchScreen : ::testing::Test {
    engine::headless::HeadlessRunner runner{frontend_test::Assets()};
    GameCore* core = nullptr;
    Shop::ShopManager* shop = nullptr;
    HandoffCover* cover = nullptr;

    void SetUp() override {
        // The position in this list is the scene index: Menu is 0 and Game is 1, the one loaded
        // below.
        runner.world().SetBuildList({{"Menu", "Scenes/Menu.scene", {}},
                                     {"Game", "Scenes/Game.scene", fivelanes::BuildGameScene}});
        runner.world().LoadSceneNow(1);
        runner.Frame();
        core = ServiceLocator::Get<GameCore>();
        shop = ServiceLocator::Get<Shop::ShopManager>();
        engine::GameObject* canvas = engine::GameObject::Find("HandoffCanvas");
        cover = canvas ? canvas->GetComponent<HandoffCover>() : nullptr;
        // A fatal failure in SetUp keeps the test body from running, so the tests can use these
        // three pointers without checking them again.
        ASSERT_TRUE(core && shop && cover);
    }
    Road* Lane(int n) { return ServiceLocator::Get<RoadManager>()->GetRoad(n); }
    // Places a horse through the shop's request call, without opening the panel. No team is
    // passed: the horse goes to the side whose turn it is, so in a two-player match successive
    // calls alternate between A and B.
    void Put(EHorse type, int lane) { ASSERT_TRUE(core->GetShop()->AIShopRequest(type, lane)); }
    // Finds the card selling this kind, skipping empty entries; nullptr when there is none.
    Shop::ShopItem* Card(EHorse kind) {
        for (auto& c : shop->shopItems)
            if (c && c->type == kind) return c.get();
        return nullptr;
    }
    // Waits out a running animation before reading ifShow, clicks only when the panel is hidden,
    // then waits again so that card positions taken afterwards are final. Each wait is capped at
    // 60.
    void OpenPanel() {
        runner.RunUntil([&] { return !shop->ifAnim; }, 60);
        if (!shop->ifShow)
            runner.Click(frontend_test::ScreenCentre(shop->openButton->gameObject()));
        runner.RunUntil([&] { return !shop->ifAnim; }, 60);
    }
};

TEST_F(MatchScreen, TheCoverHidesTeamAsNewHorseForAllOfItsFadeAndLiftsOnATapAfterIt) {
    Put(EHorse::高级骑士, 1);
    Horse* a = Lane(1)->GetHorse(Team::A);
    ASSERT_NE(a, nullptr);
    // Up within the placement itself, before the first frame draws the horse.
    ASSERT_TRUE(cover->shown());
    EXPECT_EQ(cover->next(), Team::B);
    EXPECT_EQ(HandoffCover::CoverText(Team::B), "请把手机交给B队 · 轻触继续");
    EXPECT_GT(a->IconAlpha(), 0);
    // A tap during the fade is remembered; the cover stays while any of the horse shows.
    runner.Click({960, 540});
    while (a->IconAlpha() > 0) {
        ASSERT_TRUE(cover->shown()) << "alpha " << a->IconAlpha();
        runner.Frame();
    }
    // The horse's icon has just reached zero alpha; these frames let the remembered tap lift the
    // cover without a second tap.
    runner.Frames(2);
    EXPECT_FALSE(cover->shown());
    // The lane shows a card back while the horse lies face down.
    EXPECT_TRUE(Lane(1)->transform()->Find("LeftStart/CardBack")->gameObject()->activeSelf());

    // B's placement hands the device back to A: the horses are face up, the card back is gone.
    Put(EHorse::狂豚, 2);
    ASSERT_TRUE(cover->shown());
    EXPECT_EQ(cover->next(), Team::A);
    // This time no fade has to be waited out: the tap and two frames are enough.
    runner.Click({960, 540});
    runner.Frames(2);
    EXPECT_FALSE(cover->shown());
    EXPECT_FALSE(Lane(1)->transform()->Find("LeftStart/CardBack")->gameObject()->activeSelf());
}

TEST_F(MatchScreen, AgainstTheComputerNoCoverShows) {
    // Must be set before the placement, because the cover goes up within the placement itself.
    core->ifAI = true;
    Put(EHorse::高级骑士, 1);
    EXPECT_FALSE(cover->shown());
    EXPECT_FALSE(Lane(1)->GetHorse(Team::A)->ifHiding);
}

TEST_F(MatchScreen, ALongPressOnACardShowsItsDescriptionAndBuysNothingATapBuys) {
    OpenPanel();
    Shop::ShopItem* card = Card(EHorse::初级骑士);
    ASSERT_NE(card, nullptr);
    engine::Vec2 at = frontend_test::ScreenCentre(card->gameObject());
    runner.MovePointer(at);
    runner.PointerDown(at);
    // Holds slightly past the long-press limit, so the release counts as the end of a long press
    // and not as a tap. The later click at the same point does buy, which shows that the duration
    // makes the difference.
    runner.RunSeconds(engine::kLongPressSeconds + 0.05);
    runner.PointerUp(at);
    runner.Frames(2);
    EXPECT_EQ(shop->horsePutter->HeldHorse(), nullptr);
    EXPECT_TRUE(card->descRoot->activeInHierarchy());
    runner.Click(at);
    EXPECT_NE(shop->horsePutter->HeldHorse(), nullptr);
}

TEST_F(MatchScreen, UnaffordableCardsAreDimmedAndATapOnOneSaysWhatIsMissing) {
    Put(EHorse::高级骑士, 1);  // A: 7 left
    Put(EHorse::初级骑士, 1);  // B
    // This card takes A from 7 coins to 3, so it costs 4. B's placements in between only bring the
    // turn back to A.
    Put(EHorse::超级骑士, 2);  // A: 3 left
    Put(EHorse::初级骑士, 2);  // B
    runner.Click({960, 540});  // A takes the device
    runner.Frames(2);
    OpenPanel();
    runner.Frame();
    auto* hints = shop->PanelRect->GetComponent<ShopHints>();
    ASSERT_NE(hints, nullptr);
    Shop::ShopItem* dear = Card(EHorse::超级骑士);
    Shop::ShopItem* cheap = Card(EHorse::高级骑士);
    EXPECT_TRUE(ShopHints::Dimmed(*dear));
    EXPECT_FALSE(ShopHints::Dimmed(*cheap));
    EXPECT_EQ(hints->coins->text(), "A队的金币：3");
    runner.Click(frontend_test::ScreenCentre(dear->gameObject()));
    // The price of 4 less the 3 coins left gives the missing 1.
    EXPECT_EQ(hints->messageShownText(), "金币不足：还差 1");
    EXPECT_EQ(shop->horsePutter->HeldHorse(), nullptr);
    // Runs just past the message's display time, so it must be gone by the check.
    runner.RunSeconds(ShopHints::kMessageSeconds + 0.1);
    EXPECT_FALSE(hints->messageShown());
}

TEST_F(MatchScreen, ACardsDescriptionAtTheScreenEdgeOpensInsideTheScreen) {
    OpenPanel();
    // The cards at both ends of the top row.
    for (EHorse kind : {fivelanes::kShopKinds.front(), fivelanes::kShopKinds[10]}) {
        Shop::ShopItem* card = Card(kind);
        ASSERT_NE(card, nullptr);
        // Hovering alone opens the description; nothing is pressed.
        runner.MovePointer(frontend_test::ScreenCentre(card->gameObject()));
        runner.Frames(2);
        ASSERT_TRUE(card->descRoot->activeInHierarchy()) << ToText(kind);
        engine::Vec3 c[4];
        // Corners 0 and 2 are opposite, bottom left and top right, so the two of them are enough
        // to test the left, right and top edges.
        card->descRoot->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
        EXPECT_GE(c[0].x, 0) << ToText(kind);
        EXPECT_LE(c[2].x, engine::kScreenWidth) << ToText(kind);
        EXPECT_LE(c[2].y, engine::kScreenHeight) << ToText(kind);
    }
}

TEST(KeepOnScreen, APopUpPastAnEdgeMovesJustInsideAndOneInsideStays) {
    engine::headless::HeadlessRunner runner{frontend_test::Assets()};
    runner.world().SetBuildList(
        {{"Empty", "Scenes/Empty.scene", [](engine::Scene&) {
              engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
          }}});
    runner.world().LoadSceneNow(0);
    runner.Frame();
    engine::GameObject* canvas = widgets::OverlayCanvas("Canvas", 0);
    struct Case {
        engine::Vec2 position;  // from the bottom left, pivot at the centre
        engine::Vec2 expected;
    } cases[] = {
        {{1900, 540}, {1920 - 200, 540}},  // past the right edge
        {{50, 1060}, {200, 1080 - 100}},   // past the left and the top
        {{960, 540}, {960, 540}},          // inside
    };
    for (const Case& c : cases) {
        // Anchored at the bottom left, so anchoredPosition is the centre in screen pixels. Half
        // the size is 200 by 100, which allows centres from 200 to 1720 across and 100 to 980 up.
        // At x 1900 the right edge would be at 2100, 180 too far, so the centre moves to 1720.
        auto* rt = widgets::Rect("Pop", canvas->transform(), {0, 0}, c.position, {400, 200})
                       ->GetComponent<engine::RectTransform>();
        engine::KeepOnScreen(*rt);
        EXPECT_EQ(rt->anchoredPosition(), c.expected);
    }
}

}  // namespace

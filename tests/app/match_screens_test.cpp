// The match screens in the real match scene: the hand-off cover between two players over a
// fading face-down horse, the card backs, the card panel's long press and hints for an
// unaffordable card, and a card's description at the screen edge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameScene.h"
#include "app/GameWiring.h"
#include "app/ShopLayout.h"
#include "battle/GameCore.h"
#include "battle/Horse.h"
#include "battle/IShop.h"
#include "battle/PlayerInfo.h"
#include "battle/Road.h"
#include "battle/RoadManager.h"
#include "engine/Camera.h"
#include "engine/ui/PointerEvents.h"
#include "frontend/HandoffCover.h"
#include "frontend/ShopHints.h"
#include "services/ServiceLocator.h"
#include "shop/HorsePutter.h"
#include "shop/ShopItem.h"
#include "shop/ShopManager.h"
#include "tests/engine/TestRunner.h"
#include "tests/frontend/FrontendFixture.h"

namespace {

using Services::ServiceLocator;

// The standard match scene, opened on its own: two players with the core's presets.
struct MatchScreen : ::testing::Test {
    test_support::Runner runner{frontend_test::Assets()};
    GameCore* core = nullptr;
    Shop::ShopManager* shop = nullptr;
    HandoffCover* cover = nullptr;

    void SetUp() override {
        fivelanes::WireGame();
        runner.world().SetBuildList({{"Menu", "Scenes/Menu.scene", {}},
                                     {"Game", "Scenes/Game.scene", fivelanes::BuildGameScene}});
        runner.world().LoadSceneNow(1);
        runner.Frame();
        core = ServiceLocator::Get<GameCore>();
        shop = ServiceLocator::Get<Shop::ShopManager>();
        engine::GameObject* canvas = engine::GameObject::Find("HandoffCanvas");
        cover = canvas ? canvas->GetComponent<HandoffCover>() : nullptr;
        ASSERT_TRUE(core && shop && cover);
    }
    Road* Lane(int n) { return ServiceLocator::Get<RoadManager>()->GetRoad(n); }
    void Put(EHorse type, int lane) { ASSERT_TRUE(core->GetShop()->AIShopRequest(type, lane)); }
    Shop::ShopItem* Card(EHorse kind) {
        for (auto& c : shop->shopItems)
            if (c && c->type == kind) return c.get();
        return nullptr;
    }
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
    runner.Frames(2);
    EXPECT_FALSE(cover->shown());
    // The lane shows a card back while the horse lies face down.
    EXPECT_TRUE(Lane(1)->transform()->Find("LeftStart/CardBack")->gameObject()->activeSelf());

    // B's placement hands the device back to A: the horses are face up, the card back is gone.
    Put(EHorse::狂豚, 2);
    ASSERT_TRUE(cover->shown());
    EXPECT_EQ(cover->next(), Team::A);
    runner.Click({960, 540});
    runner.Frames(2);
    EXPECT_FALSE(cover->shown());
    EXPECT_FALSE(Lane(1)->transform()->Find("LeftStart/CardBack")->gameObject()->activeSelf());
}

TEST_F(MatchScreen, AgainstTheComputerNoCoverShows) {
    core->ifAI = true;
    Put(EHorse::高级骑士, 1);
    EXPECT_FALSE(cover->shown());
    EXPECT_FALSE(Lane(1)->GetHorse(Team::A)->ifHiding);
}

TEST_F(MatchScreen, ACardBackFollowsItsHorseOnABoardAtRest) {
    core->ifAI = true;  // the horse is put face up
    Put(EHorse::高级骑士, 1);
    runner.Frames(30);
    Horse* h = Lane(1)->GetHorse(Team::A);
    engine::GameObject* back = Lane(1)->transform()->Find("LeftStart/CardBack")->gameObject();
    ASSERT_TRUE(h && back);
    ASSERT_FALSE(back->activeSelf());
    h->ifHiding = true;
    runner.Frame();
    EXPECT_TRUE(back->activeSelf());
    // Turned off by something else, it is shown again in the next frame.
    back->SetActive(false);
    runner.Frame();
    EXPECT_TRUE(back->activeSelf());
    h->ifHiding = false;
    runner.Frame();
    EXPECT_FALSE(back->activeSelf());
}

TEST_F(MatchScreen, ALongPressOnACardShowsItsDescriptionAndBuysNothingATapBuys) {
    OpenPanel();
    Shop::ShopItem* card = Card(EHorse::初级骑士);
    ASSERT_NE(card, nullptr);
    engine::Vec2 at = frontend_test::ScreenCentre(card->gameObject());
    runner.MovePointer(at);
    runner.PointerDown(at);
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
    EXPECT_EQ(hints->messageShownText(), "金币不足：还差 1");
    EXPECT_EQ(shop->horsePutter->HeldHorse(), nullptr);
    runner.RunSeconds(ShopHints::kMessageSeconds + 0.1);
    EXPECT_FALSE(hints->messageShown());
}

TEST_F(MatchScreen, TheHintsFollowCoinsAndPricesThatChangeWhileTheBoardRests) {
    runner.Click({960, 540});  // A takes the device
    runner.Frames(2);
    OpenPanel();
    runner.Frames(10);
    auto* hints = shop->PanelRect->GetComponent<ShopHints>();
    ASSERT_NE(hints, nullptr);
    Shop::ShopItem* card = Card(EHorse::高级骑士);
    ASSERT_NE(card, nullptr);
    PlayerInfo* a = shop->playerDic.at(Team::A).get();
    ASSERT_FALSE(ShopHints::Dimmed(*card));
    // Nothing else changes: the coins alone dim the card and show on the panel in that frame.
    a->SetCoins(card->price - 1);
    runner.Frame();
    EXPECT_TRUE(ShopHints::Dimmed(*card));
    EXPECT_EQ(hints->coins->text(), "A队的金币：" + std::to_string(card->price - 1));
    a->SetCoins(card->price);
    runner.Frame();
    EXPECT_FALSE(ShopHints::Dimmed(*card));
    // So does the card's price.
    card->price += 1;
    runner.Frame();
    EXPECT_TRUE(ShopHints::Dimmed(*card));
    // A coins line written over by something else is put right in the next frame.
    hints->coins->SetText("?");
    runner.Frame();
    EXPECT_EQ(hints->coins->text(), "A队的金币：" + std::to_string(card->price - 1));
}

TEST_F(MatchScreen, ACardsDescriptionAtTheScreenEdgeOpensInsideTheScreen) {
    OpenPanel();
    // The cards at both ends of the top row.
    for (EHorse kind : {fivelanes::kShopKinds.front(), fivelanes::kShopKinds[10]}) {
        Shop::ShopItem* card = Card(kind);
        ASSERT_NE(card, nullptr);
        runner.MovePointer(frontend_test::ScreenCentre(card->gameObject()));
        runner.Frames(2);
        ASSERT_TRUE(card->descRoot->activeInHierarchy()) << ToText(kind);
        engine::Vec3 c[4];
        card->descRoot->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
        EXPECT_GE(c[0].x, 0) << ToText(kind);
        EXPECT_LE(c[2].x, engine::kScreenWidth) << ToText(kind);
        EXPECT_LE(c[2].y, engine::kScreenHeight) << ToText(kind);
    }
}

}  // namespace

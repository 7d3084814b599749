// The human purchase through the panel, its undo, the panel's slides, the cards and the
// two-player masking of team A's coins, all by clicks on the real match scene.
#include "tests/app/MatchFixture.h"

namespace {

using match_test::MatchFixture;

int PhysicsStepsUntilIdle(MatchFixture& f, engine::World& w, Shop::ShopManager& shop) {
    double before = w.time().fixedTime;
    EXPECT_TRUE(f.runner.RunUntil([&] { return !shop.ifAnim; }, 120));
    return static_cast<int>(std::lround((w.time().fixedTime - before) / w.time().fixedDeltaTime));
}

TEST_F(MatchFixture, PanelSlidesInAndOutInLoopTimesPhysicsSteps) {
    engine::RectTransform* panel = shop->PanelRect.get();
    EXPECT_EQ(shop->loopTimes, 10);
    EXPECT_FLOAT_EQ(panel->anchoredPosition().y, -shop->height);

    shop->ShowShop();
    EXPECT_TRUE(shop->ifShow && shop->ifAnim);
    EXPECT_EQ(runner.backend().playedSounds, std::vector<std::string>{"enter"});
    EXPECT_TRUE(shop->hideShopButtons[0]->gameObject()->activeSelf());
    EXPECT_EQ(PhysicsStepsUntilIdle(*this, runner.world(), *shop), 10);
    EXPECT_FLOAT_EQ(panel->anchoredPosition().y, 0);

    shop->HideShop();
    runner.Frame();
    ClickOpenButton();  // dropped while sliding
    EXPECT_FALSE(shop->ifShow);
    EXPECT_TRUE(shop->ifAnim);
    runner.RunUntil([&] { return !shop->ifAnim; }, 120);
    EXPECT_FLOAT_EQ(panel->anchoredPosition().y, -shop->height);
    EXPECT_FALSE(shop->hideShopButtons[0]->gameObject()->activeSelf());
    EXPECT_EQ(runner.backend().playedSounds.size(), 1u) << "the slide out is silent";
}

TEST_F(MatchFixture, APanelDestroyedMidSlideIsLeftAloneAndTheSlideStillEnds) {
    shop->ShowShop();
    runner.Frame();
    ASSERT_TRUE(shop->ifAnim);
    engine::GameObject::Destroy(shop->PanelRect->gameObject());
    runner.Frame();  // freed at the end of the frame, with the slide half done
    ASSERT_FALSE(shop->PanelRect);
    FinishSlide();
    EXPECT_TRUE(shop->ifShow);
}

TEST_F(MatchFixture, PurchaseHoldsTheHorseAndUndoRestoresEverything) {
    PickByClicks(EHorse::高级骑士);
    PlayerInfo& a = Player(Team::A);
    Horse* held = Putter().HeldHorse();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->horseTeam, Team::A);
    EXPECT_EQ(held->transform()->localScale(), (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(a.Coins(), 7);
    EXPECT_EQ(shop->coinTextA->text(), "7");
    EXPECT_EQ(a.ownHorses, std::vector<EHorse>{EHorse::高级骑士});
    EXPECT_TRUE(runner.log().Contains("A购买高级骑士成功,剩余金币7"));
    for (int lane = 1; lane <= 5; ++lane) EXPECT_TRUE(HaloShown(lane, Team::A)) << lane;
    EXPECT_TRUE(shop->InCancelMode());
    EXPECT_EQ(shop->openButton->GetComponent<engine::Image>()->texture, shop->cancelButtonTex);

    FinishSlide();
    ClickOpenButton();  // cancel mode: opens the panel, then undoes
    EXPECT_TRUE(runner.log().Contains("A撤回高级骑士成功,剩余金币10"));
    runner.Frame();  // the destroyed horse is freed at the end of the frame
    EXPECT_EQ(Putter().HeldHorse(), nullptr);
    EXPECT_EQ(a.Coins(), 10);
    EXPECT_EQ(shop->coinTextA->text(), "10");
    EXPECT_TRUE(a.ownHorses.empty());
    for (int lane = 1; lane <= 5; ++lane) EXPECT_FALSE(HaloShown(lane, Team::A)) << lane;
    EXPECT_FALSE(shop->InCancelMode());
    EXPECT_EQ(shop->openButton->GetComponent<engine::Image>()->texture, shop->shopButtonTex);
    EXPECT_EQ(shop->openButton->onClick.runtimeCount(), 1u);
    EXPECT_TRUE(shop->ifShow) << "the undo's click reopens the panel";
    EXPECT_TRUE(raises.empty());
}

TEST_F(MatchFixture, PurchasesThatAreIgnoredOrRefused) {
    // A card while the panel is hidden, and while it slides out.
    shop->ShopRequest(Card(EHorse::初级骑士));
    EXPECT_EQ(Putter().HeldHorse(), nullptr);
    shop->ShowShop();
    FinishSlide();
    shop->HideShop();
    shop->ShopRequest(Card(EHorse::初级骑士));
    EXPECT_EQ(Putter().HeldHorse(), nullptr);
    EXPECT_EQ(Player(Team::A).Coins(), 10);

    // A second card while a bought horse is held: ignored even with the panel open again.
    PickByClicks(EHorse::初级骑士);
    ASSERT_NE(Putter().HeldHorse(), nullptr);
    FinishSlide();
    shop->ShowShop();
    FinishSlide();
    ASSERT_TRUE(shop->ifShow);
    ClickCard(EHorse::荒原豚);
    EXPECT_EQ(Player(Team::A).Coins(), 9);
    EXPECT_EQ(Player(Team::A).ownHorses.size(), 1u);

    // Too few coins: the warning, nothing changes, the panel stays open.
    runner.Click(MarkerScreen(1, "LeftStart"));
    Put(EHorse::初级骑士, 1);  // B
    Put(EHorse::灯笼圆盾, 2);  // A: 5 left
    Put(EHorse::初级骑士, 2);  // B
    Put(EHorse::灯笼圆盾, 3);  // A: 1 left
    Put(EHorse::初级骑士, 3);  // B
    PickByClicks(EHorse::中级骑士);
    EXPECT_TRUE(runner.log().Contains("购买中级骑士失败,A所持有金币:1,目标价格:2"));
    EXPECT_EQ(Player(Team::A).Coins(), 1);
    EXPECT_EQ(Putter().HeldHorse(), nullptr);
    EXPECT_TRUE(shop->ifShow);
    EXPECT_FALSE(shop->InCancelMode());
}

TEST_F(MatchFixture, TwoPlayersMaskTeamACoinsUntilTeamBHasMoved) {
    PickByClicks(EHorse::高级骑士);  // price 3: 7 left
    runner.Click(MarkerScreen(2, "LeftStart"));
    Horse* horse = Lane(2).GetHorse(Team::A);
    ASSERT_NE(horse, nullptr);
    EXPECT_EQ(shop->coinTextA->text(), "10- ?");
    EXPECT_TRUE(horse->ifHiding);
    EXPECT_EQ(shop->curTeam, Team::B);

    PickByClicks(EHorse::初级骑士);
    runner.Click(MarkerScreen(2, "RightStart"));
    EXPECT_EQ(shop->coinTextA->text(), "7");
    EXPECT_EQ(shop->coinTextB->text(), "9");
    EXPECT_FALSE(horse->ifHiding);
}

// When team B can no longer buy, team A's placed horse is revealed and its coins shown at once.
TEST_F(MatchFixture, TwoPlayersRevealAtOnceWhenTheOtherSideCannotBuy) {
    Put(EHorse::初级骑士, 1);  // A: 9 left
    Put(EHorse::灯笼圆盾, 1);  // B: 6 left
    Put(EHorse::初级骑士, 2);  // A: 8 left
    Put(EHorse::灯笼圆盾, 2);  // B: 2 left
    Put(EHorse::初级骑士, 3);  // A: 7 left
    Put(EHorse::中级骑士, 3);  // B: 0 left, done
    ASSERT_EQ(shop->curTeam, Team::A);

    PickByClicks(EHorse::高级骑士);  // price 3: 4 left
    runner.Click(MarkerScreen(4, "LeftStart"));
    Horse* horse = Lane(4).GetHorse(Team::A);
    ASSERT_NE(horse, nullptr);
    EXPECT_FALSE(horse->ifHiding);
    EXPECT_EQ(shop->coinTextA->text(), "4");
    EXPECT_EQ(shop->curTeam, Team::A);
}

TEST_F(MatchFixture, CardsShowTheirKind) {
    Shop::ShopItem* plain = Card(EHorse::荒原豚);
    Shop::ShopItem* child = Card(EHorse::小孩);
    ASSERT_TRUE(plain && child);
    EXPECT_EQ(shop->shopItems.size(), 21u);
    EXPECT_EQ(plain->price, 1);
    EXPECT_EQ(plain->damageText->text(), "2");
    EXPECT_EQ(plain->speedText->text(), "4");
    EXPECT_EQ(
        plain->desctext->text(),
        "<align=center><size=135%><color=orange>荒原豚</color></align>\n<size=30%>\n<size=100%>"
        "无特殊技能");
    EXPECT_TRUE(child->desctext->text().ends_with(
        "\n<size=30%>\n<size=100%>" +
        std::string(Services::ServiceLocator::Get<HorseFactory>()->GetHorseDesc(EHorse::小孩))));
    EXPECT_FALSE(plain->descRoot->activeSelf());
    ASSERT_TRUE(plain->icon->texture);
    EXPECT_EQ(plain->icon->texture->name, "荒原豚");

    // The pop-up follows the pointer.
    shop->ShowShop();
    FinishSlide();
    runner.MovePointer(Centre(plain->gameObject()));
    runner.Frame();
    EXPECT_TRUE(plain->descRoot->activeSelf());
    runner.MovePointer(Centre(child->gameObject()));
    runner.Frame();
    EXPECT_FALSE(plain->descRoot->activeSelf());
    EXPECT_TRUE(child->descRoot->activeSelf());
}

}  // namespace

namespace {

using match_test::MatchFixture;

// The undo right after a purchase, clicked while the panel is still sliding out over the open
// button, at every step of that slide: the click undoes the purchase.
TEST_F(MatchFixture, UndoDuringTheSlideOutStillRuns) {
    for (int framesIntoSlide = 0; framesIntoSlide < 8; ++framesIntoSlide) {
        SCOPED_TRACE(framesIntoSlide);
        PickByClicks(EHorse::高级骑士);
        ASSERT_TRUE(shop->InCancelMode());
        ASSERT_TRUE(shop->ifAnim && !shop->ifShow) << "the panel slides out";
        runner.Frames(framesIntoSlide);
        ClickOpenButton();
        EXPECT_FALSE(shop->InCancelMode());
        EXPECT_EQ(Player(Team::A).Coins(), 10);
        EXPECT_TRUE(Player(Team::A).ownHorses.empty());
        runner.Frame();
        EXPECT_EQ(Putter().HeldHorse(), nullptr);
    }
}

// A paused game still lets the panel finish its slide (on real time), so it never rests part-way
// with its close button showing.
TEST_F(MatchFixture, PanelSlidesFinishWhilePaused) {
    engine::RectTransform* panel = shop->PanelRect.get();
    engine::Time::SetTimeScale(0);
    ClickOpenButton();
    ASSERT_TRUE(shop->ifShow);
    ASSERT_TRUE(runner.RunUntil([&] { return !shop->ifAnim; }, 60));
    EXPECT_FLOAT_EQ(panel->anchoredPosition().y, 0);

    // Paused half-way through a slide out: it still ends at rest.
    engine::Time::SetTimeScale(1);
    shop->HideShop();
    runner.Frames(2);
    engine::Time::SetTimeScale(0);
    ASSERT_TRUE(runner.RunUntil([&] { return !shop->ifAnim; }, 60));
    EXPECT_FLOAT_EQ(panel->anchoredPosition().y, -shop->height);
    EXPECT_FALSE(shop->hideShopButtons[0]->gameObject()->activeSelf());
    engine::Time::SetTimeScale(1);
}

}  // namespace

// The horse tooltip on the real match screen: shown only while the pointer rests on a marker of
// a lane with a face-up horse of that side, on the right side of the horse, and never in the
// fight.
#include <gtest/gtest.h>

#include <string>

#include "app/GameScene.h"
#include "app/GameWiring.h"
#include "battle/GameCore.h"
#include "battle/Horse.h"
#include "battle/IShop.h"
#include "battle/Road.h"
#include "battle/RoadManager.h"
#include "engine/Camera.h"
#include "services/ServiceLocator.h"
#include "shop/HorseDesc.h"
#include "tests/engine/TestRunner.h"
#include "tests/frontend/FrontendFixture.h"

namespace {

using Services::ServiceLocator;

struct Tooltip : ::testing::Test {
    test_support::Runner runner{frontend_test::Assets()};
    GameCore* core = nullptr;

    void SetUp() override {
        fivelanes::WireGame();
        runner.world().SetBuildList({{"Menu", "Scenes/Menu.scene", {}},
                                     {"Game", "Scenes/Game.scene", fivelanes::BuildGameScene}});
        runner.world().LoadSceneNow(1);  // two players: the core's presets
        runner.Frame();
        core = ServiceLocator::Get<GameCore>();
        ASSERT_NE(core, nullptr);
    }
    Road* Lane(int n) { return ServiceLocator::Get<RoadManager>()->GetRoad(n); }
    // Buys for the side whose turn it is and puts the horse on lane n.
    void Buy(EHorse type, int lane) {
        ASSERT_TRUE(core->GetShop()->AIShopRequest(type, lane));
        runner.Frame();
    }
    void PointAt(int lane, const char* marker) {
        engine::Vec3 world = Lane(lane)->transform()->Find(marker)->position();
        engine::Vec3 screen = engine::Camera::main()->WorldToScreenPoint(world);
        runner.MovePointer({screen.x, screen.y});
    }
    static bool Shown(Horse* horse) {
        auto* desc = horse->GetComponent<HorseDesc>();
        return desc && desc->root && desc->root->gameObject()->activeInHierarchy();
    }
};

TEST_F(Tooltip, FaceDownHorseShowsNothingAndTeamBsBoxExtendsLeftAndGoesWithThePointer) {
    Buy(EHorse::小孩, 1);
    Horse* a = Lane(1)->GetHorse(Team::A);
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->ifHiding);
    PointAt(1, "LeftStart");
    for (int i = 0; i < 5; ++i) {
        runner.Frame();
        EXPECT_FALSE(Shown(a));
    }

    Buy(EHorse::初级骑士, 1);  // B's move reveals A's horse
    Horse* b = Lane(1)->GetHorse(Team::B);
    ASSERT_NE(b, nullptr);
    PointAt(1, "RightStart");
    runner.Frames(2);
    EXPECT_TRUE(Shown(b));
    EXPECT_FALSE(Shown(a));
    auto* box = b->GetComponent<HorseDesc>()->root.get();
    EXPECT_EQ(box->pivot(), (engine::Vec2{1, 0.5f}));
    // The drawn box (its picture under "Root") ends at the horse and extends to the left.
    engine::Vec3 corners[4];
    box->transform()
        ->Find("Bg")
        ->gameObject()
        ->GetComponent<engine::RectTransform>()
        ->GetWorldCorners(corners);
    EXPECT_NEAR(corners[2].x, b->transform()->position().x, 1e-3);
    EXPECT_LT(corners[0].x, b->transform()->position().x - 1);

    // Away from the markers: gone in the next frame.
    runner.MovePointer({960, 540});
    runner.Frame();
    EXPECT_FALSE(Shown(b));

    // A's horse, now face up, keeps the template's pivot: its box extends to the right.
    PointAt(1, "LeftStart");
    runner.RunUntil([&] { return !a->ifHiding; }, 10);
    runner.Frame();
    ASSERT_TRUE(Shown(a));
    a->GetComponent<HorseDesc>()
        ->root->transform()
        ->Find("Bg")
        ->gameObject()
        ->GetComponent<engine::RectTransform>()
        ->GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].x, a->transform()->position().x, 1e-3);
    EXPECT_GT(corners[2].x, a->transform()->position().x + 1);
    // A marker with no horse of its side shows nothing (lane 2 is empty).
    PointAt(2, "RightStart");
    runner.Frame();
    EXPECT_FALSE(Shown(a));
    EXPECT_FALSE(Shown(b));
}

TEST_F(Tooltip, AFingerHeldOnAMarkerShowsTheBoxAsARestingPointerDoes) {
    Buy(EHorse::小孩, 1);
    Buy(EHorse::初级骑士, 1);
    Horse* b = Lane(1)->GetHorse(Team::B);
    engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint(
        Lane(1)->transform()->Find("RightStart")->position());
    runner.PointerDown({s.x, s.y});  // the touch starts on the marker: no move before it
    for (int i = 0; i < 5; ++i) {
        runner.Frame();
        EXPECT_TRUE(Shown(b));
    }
    runner.PointerUp({960, 540});  // lifted elsewhere
    runner.Frame();
    EXPECT_FALSE(Shown(b));
}

TEST_F(Tooltip, BoxIsHiddenInTheFirstFrameOfTheFightAndStaysHidden) {
    Buy(EHorse::小孩, 1);
    Buy(EHorse::初级骑士, 1);
    Horse* b = Lane(1)->GetHorse(Team::B);
    PointAt(1, "RightStart");
    runner.Frame();
    ASSERT_TRUE(Shown(b));

    core->StartFight();
    runner.Frame();
    EXPECT_FALSE(Shown(b));
    for (int i = 0; i < 30; ++i) {
        PointAt(1, "RightStart");
        runner.Frame();
        EXPECT_FALSE(Shown(b));
    }
}

TEST_F(Tooltip, TextNamesTheKindAndItsSkillOrSaysItHasNone) {
    Buy(EHorse::小孩, 1);
    Buy(EHorse::荒原豚, 1);
    const std::string head =
        "<align=center><size=25><color=orange>{0}</color></size></align><size=30%>\n<size=100%>";
    auto textOf = [](Horse* h) { return h->GetComponent<HorseDesc>()->text->text(); };
    std::string hog = textOf(Lane(1)->GetHorse(Team::B));
    EXPECT_EQ(hog, engine::Log::Format(head, "荒原豚") + "无特殊技能");
    std::string child = textOf(Lane(1)->GetHorse(Team::A));
    EXPECT_EQ(child.rfind(engine::Log::Format(head, "小孩"), 0), 0u);
    EXPECT_NE(child.find("成长"), std::string::npos);
}

}  // namespace

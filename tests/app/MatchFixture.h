#pragma once
// A headless world running the standard match scene as the game ships it, with the shop, the
// core and the lanes at hand, every OnNextRound raise recorded, and the clicks a player makes.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "app/BuildList.h"
#include "battle/GameCore.h"
#include "battle/Horse.h"
#include "battle/HorseFactory.h"
#include "battle/PlayerInfo.h"
#include "battle/Road.h"
#include "battle/RoadManager.h"
#include "engine/Camera.h"
#include "engine/World.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/ui/RectTransform.h"
#include "frontend/HandoffCover.h"
#include "services/EventSystem.h"
#include "services/ServiceLocator.h"
#include "shop/HorsePutter.h"
#include "shop/ShopItem.h"
#include "shop/ShopManager.h"

namespace match_test {

inline engine::WorldConfig ShippedAssets() {
    engine::WorldConfig c;
    c.assetsRoot = FIVELANES_ASSETS_DIR;
    return c;
}

class MatchFixture : public ::testing::Test {
  public:
    engine::headless::HeadlessRunner runner{ShippedAssets()};
    Shop::ShopManager* shop = nullptr;
    GameCore* core = nullptr;
    RoadManager* roads = nullptr;
    std::vector<std::pair<Team, int>> raises;

    // Runs before the match scene loads (for what the menu would leave behind).
    virtual void BeforeLoad() {}

    void SetUp() override {
        runner.world().SetBuildList(fivelanes::BuildList());
        BeforeLoad();
        runner.world().LoadSceneNow(1);
        runner.Frame();
        shop = Services::ServiceLocator::Get<Shop::ShopManager>();
        core = Services::ServiceLocator::Get<GameCore>();
        roads = Services::ServiceLocator::Get<RoadManager>();
        ASSERT_TRUE(shop && core && roads);
        Services::ServiceLocator::Get<Services::EventSystem>()->AddListener(
            Services::EEvent::OnNextRound,
            engine::Callback<Team, int>([this](Team t, int r) { raises.emplace_back(t, r); }));
    }

    PlayerInfo& Player(Team t) { return *core->playerDic.at(t); }
    Shop::HorsePutter& Putter() { return *shop->horsePutter; }
    Road& Lane(int n) { return *roads->GetRoad(n); }

    // The computer's path: buys for the side whose turn it is and puts it on the lane.
    void Put(EHorse kind, int lane) {
        ASSERT_TRUE(shop->AIShopRequest(kind, lane)) << ToText(kind);
    }

    static engine::Vec2 Centre(const engine::GameObject* widget) {
        engine::Vec3 c[4];
        widget->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }
    Shop::ShopItem* Card(EHorse kind) {
        for (auto& c : shop->shopItems)
            if (c && c->type == kind) return c.get();
        return nullptr;
    }
    void ClickOpenButton() { runner.Click(Centre(shop->openButton->gameObject())); }
    void ClickCard(EHorse kind) { runner.Click(Centre(Card(kind)->gameObject())); }
    void FinishSlide() {
        ASSERT_TRUE(runner.RunUntil([&] { return !shop->ifAnim; }, 120));
    }
    // Between two players the device changes hands after every placement: the next side taps
    // the cover away (it lifts once a face-down horse has faded).
    void HandOver() {
        engine::GameObject* canvas = engine::GameObject::Find("HandoffCanvas");
        auto* cover = canvas ? canvas->GetComponent<HandoffCover>() : nullptr;
        if (!cover || !cover->shown()) return;
        runner.Click({960, 540});
        ASSERT_TRUE(runner.RunUntil([&] { return !cover->shown(); }, 120));
    }
    // Opens the panel and buys the kind for the side whose turn it is; the horse is then held.
    void PickByClicks(EHorse kind) {
        HandOver();
        FinishSlide();
        if (!shop->ifShow) ClickOpenButton();
        FinishSlide();
        ClickCard(kind);
    }
    engine::Vec2 MarkerScreen(int lane, const char* marker) {
        engine::Vec3 w = Lane(lane).transform()->Find(marker)->position();
        engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint(w);
        return {s.x, s.y};
    }
    bool HaloShown(int lane, Team t) {
        auto halo = Lane(lane).GetInfo(t)->halo;
        return halo && halo->activeSelf();
    }
};

}  // namespace match_test

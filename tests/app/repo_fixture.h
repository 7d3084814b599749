#pragma once
// The random-mode match scene as the game builds it (build index 2), driven through the same
// clicks a player makes: the open button, a card, a lane marker.
#include <string>
#include <vector>

#include "ai/GameAI.h"
#include "app/BuildList.h"
#include "battle/GameCore.h"
#include "battle/Horse.h"
#include "battle/Road.h"
#include "battle/RoadManager.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/ui/RectTransform.h"
#include "services/ServiceLocator.h"
#include "shop/HorsePutter.h"
#include "shop/Repo/RepoItem.h"
#include "shop/Repo/RepoManager.h"

namespace repo_test {

class RandomMatch {
  public:
    explicit RandomMatch(std::uint64_t seed = 3)
        : runner(engine::WorldConfig{FIVELANES_ASSETS_DIR, {}, seed, false}) {
        runner.world().SetBuildList(fivelanes::BuildList());
        runner.world().LoadSceneNow(2);
        runner.Frame();
        using Services::ServiceLocator;
        repo = ServiceLocator::Get<Shop::Repo::RepoManager>();
        core = ServiceLocator::Get<GameCore>();
        roads = ServiceLocator::Get<RoadManager>();
    }

    static engine::Vec2 Centre(const engine::Component* c) {
        engine::Vec3 corners[4];
        c->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }

    // Opens the panel once a running slide has ended, and waits for its slide (ten physics steps).
    void Open() {
        runner.RunUntil([&] { return !repo->ifAnim; }, 60);  // a slide still running drops clicks
        runner.Click(Centre(repo->openButton.get()));
        runner.Frames(15);
    }
    void Pick(Shop::Repo::RepoItem* card) { runner.Click(Centre(card)); }
    // Clicks team A's marker of the lane.
    void Place(int lane) {
        runner.ClickWorld(roads->GetRoad(lane)->transform()->Find("LeftStart")->position());
    }
    void Buy(Shop::Repo::RepoItem* card, int lane) {
        Open();
        Pick(card);
        Place(lane);
    }

    std::vector<Shop::Repo::RepoItem*> Cards(int price) {
        std::vector<Shop::Repo::RepoItem*> out;
        for (auto& ref : repo->items[price])
            if (auto* c = ref.get()) out.push_back(c);
        return out;
    }
    Horse* Held() { return repo->_horsePutter->HeldHorse(); }
    PlayerInfo& player() { return *repo->_playerInfo; }
    PlayerInfo& computer() { return *repo->_aiInfo; }
    std::size_t Count(const std::string& text) { return runner.log().Count(text); }

    engine::headless::HeadlessRunner runner;
    Shop::Repo::RepoManager* repo = nullptr;
    GameCore* core = nullptr;
    RoadManager* roads = nullptr;
};

}  // namespace repo_test

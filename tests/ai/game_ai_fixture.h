#pragma once
// A five-lane board for the opponent's tests: the real lane manager, lanes, catalogue and horses
// made from the catalogue's templates, and a shop that records what the opponent asks to buy
// (and buys nothing, so every lane the opponent names stays free). Player horses are put with
// Put; the opponent plays team B with its own record.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "ai/GameAI.h"
#include "battle/Horse.h"
#include "battle/HorseFactory.h"
#include "battle/IShop.h"
#include "battle/PlayerInfo.h"
#include "battle/Road.h"
#include "battle/RoadManager.h"
#include "battle/StatusFactory.h"
#include "engine/GameObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "services/EventSystem.h"
#include "skills/SkillTable.h"

namespace game_ai_test {

struct Purchase {
    EHorse type;
    int num;
    bool operator==(const Purchase&) const = default;
};

class RecordingShop : public engine::Behaviour, public Shop::IShop {
  public:
    bool AIShopRequest(EHorse type, int num) override {
        purchases.push_back({type, num});
        return true;
    }
    void NextRound() override {}
    engine::Text* CoinText(Team) const override { return nullptr; }
    void SetPlayerInfo(std::map<Team, std::shared_ptr<PlayerInfo>>) override {}
    void SetCoinTextUnknown(int) override {}
    std::vector<Purchase> purchases;
};

// The shipped catalogue with some records changed, laid over the assets in a directory of its own.
class CatalogueOverlay {
  public:
    // `edit` receives the parsed catalogue and changes it.
    template <typename Edit>
    explicit CatalogueOverlay(Edit edit) {
        static std::atomic<int> counter{0};
        dir_ = std::filesystem::temp_directory_path() /
               ("fivelanes_ai_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(dir_ / "data");
        std::ifstream in(std::filesystem::path(FIVELANES_ASSETS_DIR) / "data" / "HorseSO.json");
        nlohmann::json so = nlohmann::json::parse(in);
        edit(so);
        std::ofstream(dir_ / "data" / "HorseSO.json") << so.dump();
    }
    ~CatalogueOverlay() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::filesystem::path& dir() const { return dir_; }

  private:
    std::filesystem::path dir_;
};

class AIBoard {
  public:
    explicit AIBoard(AI::AIMode mode = AI::AIMode::Easy, std::uint64_t seed = 7,
                     const std::filesystem::path& overlay = {})
        : runner(engine::WorldConfig{FIVELANES_ASSETS_DIR, overlay, seed, false}) {
        RegisterSkillTable();
        using engine::GameObject;
        bus = GameObject::Create("EventSystem")->AddComponent<Services::EventSystem>();
        GameObject* factories = GameObject::Create("Factories");
        statusFactory = factories->AddComponent<StatusFactory>();
        horseFactory = factories->AddComponent<HorseFactory>();
        manager = GameObject::Create("RoadManager")->AddComponent<RoadManager>();
        for (int n = 1; n <= 5; ++n) {
            GameObject* road = GameObject::Create("Road " + std::to_string(n));
            road->transform()->SetPosition({0, 3.0f - 1.5f * static_cast<float>(n), 0});
            for (auto [name, x] : {std::pair{"LeftStart", -8.0f}, std::pair{"RightStart", 8.0f}}) {
                GameObject* marker = GameObject::Create(name, road->transform());
                marker->transform()->SetLocalPosition({x, 0, 0});
                GameObject::Create("halo", marker->transform())->SetActive(false);
            }
            road->AddComponent<Road>();
        }
        shop = GameObject::Create("Shop")->AddComponent<RecordingShop>();
        holderA = GameObject::Create("PlayerA");
        holderB = GameObject::Create("PlayerB");
        aiInfo = std::make_shared<PlayerInfo>(10, Team::B, holderB->transform(), nullptr, nullptr);
        runner.Frame();  // Start: injection, lanes sorted
        ai = std::make_unique<AI::GameAI>(aiInfo, mode, bus, manager, shop, horseFactory);
    }

    Road* lane(int n) { return manager->GetRoad(n); }

    // A horse of `kind` on lane `n` for `team`; face down if asked (as in the two-player mode).
    Horse* Put(int n, Team team, EHorse kind, bool faceDown = false) {
        engine::GameObject* obj = engine::GameObject::Instantiate(
            *horseFactory->GetHorseObj(kind), (team == Team::A ? holderA : holderB)->transform());
        Horse* h = obj->GetComponent<Horse>();
        h->horseTeam = team;
        h->Init(statusFactory, manager);
        lane(n)->SetHorse(h);
        if (faceDown) h->HideSelf();
        return h;
    }

    // The opponent's weights: only the named move (or moves) can be drawn.
    void Weights(float against, float pressFollow, float stalemateFollow, float random) {
        ai->config.against = against;
        ai->config.pressFollow = pressFollow;
        ai->config.stalemateFollow = stalemateFollow;
        ai->config.random = random;
    }

    std::vector<std::string> Texts() { return runner.log().Texts(); }
    void ClearLog() { runner.log().entries.clear(); }
    int Price(EHorse k) const { return horseFactory->GetHorsePrice(k); }
    int Damage(EHorse k) const { return horseFactory->GetHorseDamage(k); }

    engine::headless::HeadlessRunner runner;
    Services::EventSystem* bus = nullptr;
    StatusFactory* statusFactory = nullptr;
    HorseFactory* horseFactory = nullptr;
    RoadManager* manager = nullptr;
    RecordingShop* shop = nullptr;
    engine::GameObject* holderA = nullptr;
    engine::GameObject* holderB = nullptr;
    std::shared_ptr<PlayerInfo> aiInfo;
    std::unique_ptr<AI::GameAI> ai;
};

}  // namespace game_ai_test

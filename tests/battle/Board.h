#pragma once
// A small match scene for the lane tests: the services a lane talks to (a real GameCore, the lane
// manager, the catalogue and the status factory), a test shop that counts the turns it is handed,
// and lanes of a chosen length. Horses come from the shipped catalogue's templates, with their
// base numbers overridden where a test needs other ones.
#include <memory>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "battle/GameCore.h"
#include "battle/Horse.h"
#include "battle/HorseFactory.h"
#include "battle/IShop.h"
#include "battle/Road.h"
#include "battle/RoadManager.h"
#include "battle/Skill.h"
#include "battle/StatusFactory.h"
#include "engine/Audio.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "services/EventSystem.h"

namespace battle_test {

// The active shop as a lane sees it; counts the turns passed to it.
class CountingShop : public engine::Behaviour, public Shop::IShop {
  public:
    bool AIShopRequest(EHorse, int) override { return false; }
    void NextRound() override { ++rounds; }
    engine::Text* CoinText(Team) const override { return nullptr; }
    void SetPlayerInfo(std::map<Team, std::shared_ptr<PlayerInfo>>) override {}
    void SetCoinTextUnknown(int) override {}
    int rounds = 0;
};

// A skill that writes every hook call into a shared journal.
class ProbeSkill : public Skill {
  public:
    std::vector<std::string>* journal = nullptr;
    int ticks = 0, ends = 0, starts = 0, puts = 0;
    void OnStart() override {
        Skill::OnStart();
        ++starts;
        Note("start");
    }
    void TickCheck() override {
        ++ticks;
        if (onTick) onTick();
    }
    void OnDeath() override {
        Note(std::string("death:") + (Owner()->HasStatus(EStatus::Die) ? "dead" : "alive"));
    }
    void OnKill(int overflow) override {
        Note("kill:" + std::to_string(overflow));
        if (onKill) onKill(overflow);
    }
    void OnEnd() override { ++ends; }
    void OnPut() override { ++puts; }
    std::function<void()> onTick;
    std::function<void(int)> onKill;

  private:
    void Note(const std::string& what) {
        if (journal) journal->push_back(std::string(ToText(Owner()->horseTeam)) + " " + what);
    }
};

class Board {
  public:
    // `lanes` lanes of `length` units, lane i at y = -2i. In the two-player mode (the core's
    // preset, no play-mode record) team A's placed horses are faded out.
    explicit Board(int lanes = 1, float length = 10, std::vector<int> order = {})
        : runner(Assets()) {
        bus = MakeService<Services::EventSystem>("EventSystem");
        statusFactory = MakeService<StatusFactory>("StatusFactory");
        horseFactory = MakeService<HorseFactory>("HorseFactory");
        manager = MakeService<RoadManager>("RoadManager");
        BuildUi();
        core = MakeService<GameCore>("GameCore");
        shop = engine::GameObject::Create("TestShop")->AddComponent<CountingShop>();
        holderA = engine::GameObject::Create("HoldA");
        holderB = engine::GameObject::Create("HoldB");
        bus->AddListener(Services::EEvent::OnGameEnd,
                         engine::Callback<Team>([this](Team t) { winners.push_back(t); }));
        if (order.empty())
            for (int i = 1; i <= lanes; ++i) order.push_back(i);
        // The lanes register before the manager's first frame, in any order.
        for (int n : order) AddLane(n, length);
        runner.Frame();
        // The core has chosen its (absent) shop; the lanes read ours before their first frame.
        core->ishop = shop;
        for (auto& r : manager->GetRoads()) r->Start();
    }

    Road* lane(int n) { return manager->GetRoad(n); }

    // A horse of `kind` from its template, with base damage and speed, put on lane `n`.
    Horse* Put(int n, Team team, EHorse kind, int damage, int speed, bool place = true) {
        Horse* h = Make(team, kind, damage, speed);
        if (place) lane(n)->SetHorse(h);
        return h;
    }
    Horse* Make(Team team, EHorse kind, int damage, int speed) {
        engine::GameObject* obj = engine::GameObject::Instantiate(
            *horseFactory->GetHorseObj(kind), (team == Team::A ? holderA : holderB)->transform());
        Horse* h = obj->GetComponent<Horse>();
        h->horseTeam = team;
        h->Init(statusFactory, manager);
        h->oriDamage = h->damage = damage;
        h->oriSpeed = h->speed = speed;
        return h;
    }
    // Replaces the horse's skill with a probe that writes into `journal`.
    ProbeSkill* Probe(Horse* h) {
        engine::GameObject* skillObj = h->transform()->Find("Skill")->gameObject();
        for (Skill* s : skillObj->GetComponents<Skill>()) engine::GameObject::Destroy(s);
        auto* probe = skillObj->AddComponent<ProbeSkill>();
        probe->journal = &journal;
        h->skill = probe;
        return probe;
    }

    void StartFight() { core->StartFight(); }
    int Score(Team t) const { return core->GetScore(t); }
    float X(Horse* h) const { return h->transform()->position().x; }

    engine::headless::HeadlessRunner runner;
    Services::EventSystem* bus = nullptr;
    StatusFactory* statusFactory = nullptr;
    HorseFactory* horseFactory = nullptr;
    RoadManager* manager = nullptr;
    GameCore* core = nullptr;
    CountingShop* shop = nullptr;
    engine::GameObject* holderA = nullptr;
    engine::GameObject* holderB = nullptr;
    std::vector<Team> winners;
    std::vector<std::string> journal;

  private:
    void AddLane(int n, float length) {
        float y = -2.0f * static_cast<float>(n);
        engine::GameObject* obj = engine::GameObject::Create("Road " + std::to_string(n));
        for (auto [name, x] : {std::pair{"LeftStart", 0.0f}, std::pair{"RightStart", length}}) {
            engine::GameObject* marker = engine::GameObject::Create(name, obj->transform());
            marker->transform()->SetLocalPosition({x, y, 0});
            engine::GameObject::Create("halo", marker->transform())->SetActive(false);
        }
        Road* road = obj->AddComponent<Road>();
        road->onwin = obj->AddComponent<engine::AudioSource>();
        road->onput = obj->AddComponent<engine::AudioSource>();
        road->onhit = obj->AddComponent<engine::AudioSource>();
    }
    void BuildUi() {
        engine::GameObject* canvas = engine::GameObject::Create("UICanvas");
        engine::GameObject* scoreUi = engine::GameObject::Create("ScoreUI", canvas->transform());
        for (const char* bg : {"TeamABg", "TeamBBg"}) {
            engine::GameObject* b = engine::GameObject::Create(bg, scoreUi->transform());
            engine::GameObject::Create("ScoreText", b->transform())->AddComponent<engine::Text>();
        }
        engine::GameObject::Create("StartButton", canvas->transform())
            ->AddComponent<engine::Button>();
    }
};

}  // namespace battle_test

#pragma once
// The one match board of the lane, skill and opponent tests: the services a lane talks to (a real
// GameCore, the lane manager, the catalogue, the status factory and the event bus), a test shop
// that counts the turns it is handed and records what is bought through it, and lanes of a
// chosen length ("Road 1" ... at y = -2n, from x = 0 to the length). Horses come from the
// catalogue's templates (with other base numbers where a test needs them) or are built with a
// chosen skill class. The battle knows no special skill: a layer that has them passes its
// registration, and the board then reads the shipped catalogue as it is.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "battle/BaseHorse.h"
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
#include "tests/engine/TestRunner.h"

namespace battle_test {

struct Purchase {
    EHorse type;
    int num;
    bool operator==(const Purchase&) const = default;
};

// The active shop as a lane and the opponent see it: counts the turns passed to it and records
// each purchase asked for (it places nothing, so every lane named stays free).
class TestShop : public engine::Behaviour, public Shop::IShop {
  public:
    bool AIShopRequest(EHorse type, int num) override {
        purchases.push_back({type, num});
        return true;
    }
    void NextRound() override { ++rounds; }
    engine::Text* CoinText(Team) const override { return nullptr; }
    void SetPlayerInfo(std::map<Team, std::shared_ptr<PlayerInfo>>) override {}
    void SetCoinTextUnknown(int) override {}
    int rounds = 0;
    std::vector<Purchase> purchases;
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

struct BoardOptions {
    int lanes = 1;
    float length = 10;
    // The order the lanes are made in (default 1, 2, ...); the manager sorts them by name.
    std::vector<int> order{};
    std::uint64_t seed = 5489u;
    // Laid over the assets; with none, the shipped catalogue (with plain skills unless the
    // special ones are registered).
    std::filesystem::path overlay{};
    // The skill layer's registration, run before the catalogue is read.
    void (*registerSkills)() = nullptr;
    // Two people share the device (the core's preset): team A's placed horses lie face down.
    bool faceDownA = true;
};

class Board {
  public:
    // `lanes` lanes of `length` units, in the two-player mode.
    explicit Board(int lanes = 1, float length = 10, std::vector<int> order = {})
        : Board(BoardOptions{lanes, length, std::move(order)}) {}
    explicit Board(BoardOptions options) : runner(Config(options)) {
        if (options.registerSkills) options.registerSkills();
        bus = MakeService<Services::EventSystem>("EventSystem");
        statusFactory = MakeService<StatusFactory>("StatusFactory");
        horseFactory = MakeService<HorseFactory>("HorseFactory");
        manager = MakeService<RoadManager>("RoadManager");
        BuildUi();
        core = MakeService<GameCore>("GameCore");
        shop = engine::GameObject::Create("TestShop")->AddComponent<TestShop>();
        holderA = engine::GameObject::Create("PlayerA");
        holderB = engine::GameObject::Create("PlayerB");
        bus->AddListener(Services::EEvent::OnGameEnd,
                         engine::Callback<Team>([this](Team t) { winners.push_back(t); }));
        std::vector<int> order = options.order;
        if (order.empty())
            for (int i = 1; i <= options.lanes; ++i) order.push_back(i);
        // The lanes register before the manager's first frame, in any order.
        for (int n : order) AddLane(n, options.length);
        runner.Frame();
        // The core has chosen its (absent) shop; the lanes read ours before their first frame.
        core->ishop = shop;
        // Read by the lanes at each placement, after the core has set up the match.
        if (!options.faceDownA) core->ifAI = true;
        for (auto& r : manager->GetRoads()) r->Start();
    }

    Road* lane(int n) { return manager->GetRoad(n); }

    // A horse of `kind` from its template, with the catalogue's numbers, put on lane `n` (face
    // down if asked).
    Horse* Put(int n, Team team, EHorse kind, bool faceDown = false) {
        Horse* h = Make(team, kind);
        lane(n)->SetHorse(h);
        if (faceDown) h->HideSelf();
        return h;
    }
    // A horse of `kind` from its template, with base damage and speed, put on lane `n`.
    Horse* Put(int n, Team team, EHorse kind, int damage, int speed, bool place = true) {
        Horse* h = Make(team, kind, damage, speed);
        if (place) lane(n)->SetHorse(h);
        return h;
    }
    Horse* Make(Team team, EHorse kind) {
        engine::GameObject* obj = engine::GameObject::Instantiate(
            *horseFactory->GetHorseObj(kind), (team == Team::A ? holderA : holderB)->transform());
        Horse* h = obj->GetComponent<Horse>();
        h->horseTeam = team;
        h->Init(statusFactory, manager);
        return h;
    }
    Horse* Make(Team team, EHorse kind, int damage, int speed) {
        Horse* h = Make(team, kind);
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

    // A horse of `type` carrying the skill class `skill` (not the kind's own), put on `team`'s
    // end of lane `n`.
    Horse* Put(Team team, int n, EHorse type, const std::string& skill, int damage, int speed = 0) {
        engine::World& world = runner.world();
        world.BeginBuild();
        engine::GameObject* obj = BuildBaseHorse(nullptr);
        horseUnit unit;
        unit.type = type;
        unit.damage = damage;
        unit.speed = speed;
        unit.price = 1;
        unit.skill = skill;
        ApplyKind(obj, unit);
        world.EndBuild();
        Horse* horse = obj->GetComponent<Horse>();
        horse->SetTeam(team);
        horse->Init(statusFactory, manager);
        lane(n)->SetHorse(horse);
        return horse;
    }
    // A horse without a special skill.
    Horse* Plain(Team team, int n, int damage = 1, int speed = 0) {
        return Put(team, n, EHorse::初级骑士, "Skill", damage, speed);
    }
    // The executioner, which silences whatever faces it.
    Horse* Executioner(Team team, int n, int damage = 3, int speed = 0) {
        return Put(team, n, EHorse::刽子手, "Skill", damage, speed);
    }

    // The start button: every lane and every placed horse's skill starts.
    void StartFight() { core->StartFight(); }
    int Score(Team t) const { return core->GetScore(t); }
    float X(Horse* h) const { return h->transform()->position().x; }
    int Price(EHorse k) const { return horseFactory->GetHorsePrice(k); }
    int Damage(EHorse k) const { return horseFactory->GetHorseDamage(k); }

    engine::MemorySink& log() { return runner.log(); }
    std::vector<std::string> Texts() { return runner.log().Texts(); }
    void ClearLog() { runner.log().entries.clear(); }

    test_support::Runner runner;
    Services::EventSystem* bus = nullptr;
    StatusFactory* statusFactory = nullptr;
    HorseFactory* horseFactory = nullptr;
    RoadManager* manager = nullptr;
    GameCore* core = nullptr;
    TestShop* shop = nullptr;
    engine::GameObject* holderA = nullptr;
    engine::GameObject* holderB = nullptr;
    std::vector<Team> winners;
    std::vector<std::string> journal;

  private:
    static engine::WorldConfig Config(const BoardOptions& o) {
        engine::WorldConfig c = Assets(o.overlay);
        if (o.overlay.empty() && o.registerSkills) c.assetsOverlay.clear();
        c.seed = o.seed;
        return c;
    }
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

#pragma once
// A small match board for the skill tests: a headless world on the shipped assets with the real
// RoadManager, StatusFactory and five lanes "Road 1" to "Road 5" (x from 0 to 10, so a lane unit
// is 0.5), and horses built from the generic horse template with a chosen kind, numbers and skill
// class, put on their lanes through Road::SetHorse. No GameCore or shop: the lanes run without
// them (a lane that scores logs that its points are lost, which these tests do not look at).
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "battle/BaseHorse.h"
#include "battle/Horse.h"
#include "battle/Road.h"
#include "battle/RoadManager.h"
#include "battle/Skill.h"
#include "battle/StatusFactory.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/headless/HeadlessBackend.h"
#include "skills/SkillTable.h"

namespace skills_test {

inline constexpr float kLaneLength = 10;
inline constexpr float kLaneUnit = kLaneLength / 20;

inline engine::WorldConfig Config(std::uint64_t seed) {
    engine::WorldConfig c;
    c.assetsRoot = FIVELANES_ASSETS_DIR;
    c.seed = seed;
    return c;
}

class Board {
  public:
    explicit Board(std::uint64_t seed = 5489u) : runner(Config(seed)) {
        RegisterSkillTable();
        engine::World& world = runner.world();
        world.BeginBuild();
        manager = engine::GameObject::Create("RoadManager")->AddComponent<RoadManager>();
        factory = engine::GameObject::Create("StatusFactory")->AddComponent<StatusFactory>();
        // Created out of order: the manager sorts its lanes by name.
        for (int n : {3, 1, 5, 2, 4}) {
            engine::GameObject* lane = engine::GameObject::Create("Road " + std::to_string(n));
            lane->transform()->SetPosition({0, 2.0f * static_cast<float>(n), 0});
            auto* left = engine::GameObject::Create("LeftStart", lane->transform());
            engine::GameObject::Create("halo", left->transform());
            auto* right = engine::GameObject::Create("RightStart", lane->transform());
            right->transform()->SetLocalPosition({kLaneLength, 0, 0});
            engine::GameObject::Create("halo", right->transform());
            lane->AddComponent<Road>();
        }
        world.EndBuild();
        runner.Frame();  // Start: the manager sorts its lanes
    }

    Road* Lane(int n) const { return manager->GetRoad(n); }

    // A horse of `type` carrying the skill class `skill`, put on `team`'s end of lane `lane`.
    Horse* Put(Team team, int lane, EHorse type, const std::string& skill, int damage,
               int speed = 0) {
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
        horse->Init(factory, manager);
        Lane(lane)->SetHorse(horse);
        return horse;
    }
    // A horse without a special skill.
    Horse* Plain(Team team, int lane, int damage = 1, int speed = 0) {
        return Put(team, lane, EHorse::初级骑士, "Skill", damage, speed);
    }
    // The executioner, which silences whatever faces it.
    Horse* Executioner(Team team, int lane, int damage = 3, int speed = 0) {
        return Put(team, lane, EHorse::刽子手, "Skill", damage, speed);
    }

    // The start button: every lane and every placed horse's skill starts.
    void StartFight() { manager->OnStart(); }

    engine::MemorySink& log() { return runner.log(); }

    engine::headless::HeadlessRunner runner;
    RoadManager* manager = nullptr;
    StatusFactory* factory = nullptr;
};

// Log lines that contain `part` (MemorySink::Count matches whole lines).
inline std::size_t Mentions(const engine::MemorySink& log, std::string_view part) {
    return static_cast<std::size_t>(
        std::count_if(log.entries.begin(), log.entries.end(),
                      [&](const auto& e) { return e.text.find(part) != std::string::npos; }));
}

inline int Count(const Horse* horse, EStatus tag) {
    return static_cast<int>(std::count_if(horse->statuses.begin(), horse->statuses.end(),
                                          [tag](const auto& s) { return s->statusTag == tag; }));
}

inline void MoveTo(Horse* horse, float x) {
    engine::Vec3 p = horse->transform()->position();
    horse->transform()->SetPosition({x, p.y, p.z});
}

template <typename T>
T* SkillOf(const Horse* horse) {
    return dynamic_cast<T*>(horse->skill.get());
}

}  // namespace skills_test

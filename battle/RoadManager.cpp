/*
 * Drives all registered lanes together. Lanes add themselves through RegisterRoad, Start puts them
 * in order, and OnStart raises ifStart, without which both step functions return at once.
 * LogicStep handles statuses, skills, attributes and meetings, while FixedUpdate only moves
 * horses. Once every lane reports its end, EndFight lowers the flag and tells the game core.
 */
#include "battle/RoadManager.h"

#include <algorithm>
#include <array>
#include <exception>

#include "battle/GameCore.h"
#include "battle/Road.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "services/ServiceLocator.h"

void RoadManager::RegisterRoad(Road* road) {
    roads.push_back(road);
}

void RoadManager::Start() {
    Service::Start();
    core = Services::ServiceLocator::Get<GameCore>();
    // Lanes that are gone must be dropped first, because the sort reads the name of each entry.
    std::erase_if(roads, [](const engine::Ref<Road>& r) { return !r; });
    // Names compare as text, so "Road 1" to "Road 9" come out in number order, which GetRoad
    // relies on when it turns a number into a position.
    std::stable_sort(roads.begin(), roads.end(),
                     [](const engine::Ref<Road>& x, const engine::Ref<Road>& y) {
                         return x->gameObject()->name() < y->gameObject()->name();
                     });
}

// A failing lookup inside a step (a key missing from one of the game's maps) abandons that step
// with an error in the log; the match goes on with the next one.
void RoadManager::LogicStep() {
    if (!ifStart) return;
    try {
        LogicUpdate();
    } catch (const std::exception& e) {
        engine::Log::Error("RoadManager: logic step abandoned: {0}", e.what());
    }
}

void RoadManager::FixedUpdate() {
    if (!ifStart) return;
    try {
        PhysicsUpdate();
    } catch (const std::exception& e) {
        engine::Log::Error("RoadManager: physics step abandoned: {0}", e.what());
    }
}

void RoadManager::OnStart() {
    for (auto& r : roads)
        if (Road* road = r.get()) road->OnStart();
    // Raised last, so every lane's timer and start hooks have run before a step can.
    ifStart = true;
}

void RoadManager::PhysicsUpdate() {
    float dt = engine::Time::fixedDeltaTime();
    for (auto& r : roads)
        if (Road* road = r.get()) road->MoveHorses(dt);
}

void RoadManager::LogicUpdate() {
    // Five board-wide passes, each complete before the next. The lanes are looked up once: none
    // is freed before the end of the frame.
    std::array<Road*, 8> few{};
    std::vector<Road*> many;
    Road** lanes = few.data();
    // Up to 8 lanes fit in the local array, so the list needs no allocation; a ninth switches to
    // the vector.
    if (roads.size() > few.size()) {
        many.resize(roads.size());
        lanes = many.data();
    }
    const std::size_t n = roads.size();
    for (std::size_t i = 0; i < n; ++i) lanes[i] = roads[i].get();
    for (std::size_t i = 0; i < n; ++i)
        if (Road* road = lanes[i]) road->ClearTempStatus();
    for (std::size_t i = 0; i < n; ++i)
        if (Road* road = lanes[i]) road->TickSkill();
    // Follows the skill pass on all lanes, so whatever a skill does to a horse on another lane can
    // still count in this step's fights.
    for (std::size_t i = 0; i < n; ++i)
        if (Road* road = lanes[i]) road->CalcAttribute();
    for (std::size_t i = 0; i < n; ++i)
        if (Road* road = lanes[i]) road->LogicUpdate();
    // A lane that is gone counts as ended, and with no lanes at all the fight ends on the first
    // step.
    if (std::all_of(lanes, lanes + n, [](const Road* r) { return !r || r->end(); })) EndFight();
}

void RoadManager::CheckWin() {
    bool over = std::all_of(roads.begin(), roads.end(),
                            [](const engine::Ref<Road>& r) { return !r || r->end(); });
    if (over) EndFight();
}

void RoadManager::EndFight() {
    // Lowered before the core is told, so later steps return at once even if OnGameEnd throws.
    ifStart = false;
    if (GameCore* c = core.get())
        c->OnGameEnd();
    else
        engine::Log::Error("RoadManager: 没有 GameCore,无法结束对局");
}

// Numbers start at 1: with 5 lanes, 1 gives the first entry, 5 the last, and 0 or 6 null.
Road* RoadManager::GetRoad(int num) const {
    if (num <= 0 || num > static_cast<int>(roads.size())) return nullptr;
    return roads[static_cast<std::size_t>(num - 1)].get();
}

void RoadManager::ShowAllHorses() {
    for (auto& r : roads)
        if (Road* road = r.get()) road->ShowHorses();
}

void RoadManager::ShowAllHalo(Team team) {
    for (auto& r : roads)
        if (Road* road = r.get()) road->ShowHalo(team);
}

void RoadManager::HideAllHalo(Team team) {
    for (auto& r : roads)
        if (Road* road = r.get()) road->HideHalo(team);
}

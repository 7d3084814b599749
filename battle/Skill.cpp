/*
 * Ties a skill to its horse, settles at the fight start whether it is silenced, and keeps the
 * table that creates skills by class name. Awake has to find the owner before OnStart can act,
 * because OnStart reaches the lane and the opponent through it. The registry's functions go
 * through Table, which belongs to the current world, so each world needs its own registrations.
 */
#include "battle/Skill.h"

#include "battle/Horse.h"
#include "battle/Road.h"
#include "battle/RoadManager.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "services/ServiceLocator.h"

void Skill::Awake() {
    engine::Transform* parent = transform()->parent();
    owner = parent ? parent->gameObject()->GetComponent<Horse>() : nullptr;
}

void Skill::Start() {
    roadManager = Services::ServiceLocator::Get<RoadManager>();
}

void Skill::Init(RoadManager* manager) {
    roadManager = manager;
}

void Skill::OnStart() {
    Horse* self = owner.get();
    if (!self) return;
    Road* road = self->locateRoad.get();
    if (!road) return;
    Horse* facing = road->GetHorse(OpponentTeam(self->horseTeam));
    // Only a 刽子手 on the same lane silences; with nobody opposite the skill stays active.
    if (!facing || facing->type != EHorse::刽子手) return;
    engine::Log::Info("Road {0}: Team{1} {2}被沉默", road->num(), self->horseTeam, self->type);
    silented = true;
    // Savior statuses gained earlier go too, since the flag alone would leave their damage bonus
    // in place.
    self->RemoveStatus(EStatus::Savior);
}

// ---------------------------------------------------------------- registry

namespace {
// One world's registry; the plain skill is there from the start.
struct SkillTableState {
    std::map<std::string, SkillRegistry::Factory> table{
        {"Skill", [](engine::GameObject* obj) -> Skill* { return obj->AddComponent<Skill>(); }}};
};
}  // namespace

std::map<std::string, SkillRegistry::Factory>& SkillRegistry::Table() {
    return engine::World::current().State<SkillTableState>().table;
}

void SkillRegistry::Register(const std::string& name, Factory factory) {
    Table()[name] = std::move(factory);
}

bool SkillRegistry::Has(const std::string& name) {
    return Table().count(name) > 0;
}

Skill* SkillRegistry::Add(const std::string& name, engine::GameObject* obj) {
    auto& table = Table();
    auto it = table.find(name);
    // A null object is turned away here, so the factories can call AddComponent unchecked.
    return it == table.end() || !obj ? nullptr : it->second(obj);
}

std::vector<std::string> SkillRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [name, factory] : Table()) out.push_back(name);
    return out;
}

/*
 * Holds the base behaviour of the skills and the registry that creates them by name. Awake finds
 * the owner and Start or Init supplies the manager; OnStart then decides silencing, which is why
 * derived skills call it first and read silented afterwards. The registry is one static table,
 * filled on first use, whose factories attach a skill component to a game object.
 */
#include "skills/Skill.h"

#include "battle/Horse.h"
#include "battle/Road.h"
#include "battle/RoadManager.h"
#include "engine/Log.h"
#include "services/ServiceLocator.h"

// The table of the special skills lives with them; it is linked in through this call, so a skill
// class is known wherever the registry is used.
#if __has_include("skills/SkillTable.h")
#include "skills/SkillTable.h"
#define FIVELANES_HAVE_SKILL_TABLE 1
#endif

void Skill::Awake() {
    // The owner is the Horse on the parent object, so a skill without a parent has none.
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
    // Only this kind, facing the owner on the same lane, silences; an empty opposite side leaves
    // the skill active.
    if (!facing || facing->type != EHorse::刽子手) return;
    engine::Log::Info("Road {0}: Team{1} {2}被沉默", road->num(), self->horseTeam, self->type);
    silented = true;
    // Savior may have been given when a horse was put down, before silencing was decided, so it is
    // taken back here.
    self->RemoveStatus(EStatus::Savior);
}

// ---------------------------------------------------------------- registry

bool IsSkillClassName(std::string_view name) {
    // This list is separate from the registry table, so a new skill class needs its name here too.
    static constexpr std::string_view kNames[] = {
        "Skill",       "BommerSkill", "ChampionSkill", "CoachSkill",     "FireHorse",
        "FreezeSkill", "GiantSkill",  "GrowthSkill",   "LogisticsSkill", "NofaceSkill",
        "RushSkill",   "SaviorSkill", "StormSkill",    "SuperRushSkill"};
    for (std::string_view n : kNames)
        if (n == name) return true;
    return false;
}

std::map<std::string, SkillRegistry::Factory>& SkillRegistry::Table() {
    static std::map<std::string, Factory> table;
    static bool filled = false;
    if (!filled) {
        // Set before filling, because Register calls Table() again; with the flag still false that
        // would recurse without end.
        filled = true;
        table["Skill"] = [](engine::GameObject* obj) -> Skill* {
            return obj->AddComponent<Skill>();
        };
#ifdef FIVELANES_HAVE_SKILL_TABLE
        RegisterSkillTable();
#endif
    }
    return table;
}

void SkillRegistry::Register(const std::string& name, Factory factory) {
    // Assignment means that registering a name twice keeps the later factory.
    Table()[name] = std::move(factory);
}

bool SkillRegistry::Has(const std::string& name) {
    return Table().count(name) > 0;
}

Skill* SkillRegistry::Add(const std::string& name, engine::GameObject* obj) {
    auto& table = Table();
    auto it = table.find(name);
    // An unknown name or a null object gives null, and no factory is called.
    return it == table.end() || !obj ? nullptr : it->second(obj);
}

std::vector<std::string> SkillRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [name, factory] : Table()) out.push_back(name);
    return out;
}

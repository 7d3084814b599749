#pragma once
// Skill: the ability a horse carries, a component on the horse's child "Skill". The lanes call
// its hooks at fixed moments of the match; a kind without a special ability carries a plain
// Skill, and the special skills derive from it and override the hooks they need.
//
// Every hook runs on the main loop, inside the lanes' logic step or inside a placement; they never
// overlap. OnEnd repeats in every logic step while the owner stands at the far end, so overrides
// must be safe to repeat.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/Tracked.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "timer/Timers.h"

class Horse;
class RoadManager;

class Skill : public engine::Behaviour {
  private:
    // Renewed when the silence changes (see Tracked).
    std::uint64_t changes_ = 0;

  public:
    // Set by the silencing step at the fight start and never cleared. Every special skill checks
    // it; the lane's hit test reads it for the kind 淑女.
    Tracked<bool> silented{changes_, false};

    // 1. On creation: finds the owner, the Horse on the parent object.
    void Awake() override;
    // 2. The fight starts: the silencing step (overrides call the base first).
    virtual void OnStart();
    // 3. One logic step (also for dead and arrived owners).
    virtual void TickCheck() {}
    // 4. The owner lost a fight; it already holds Die.
    virtual void OnDeath() {}
    // 5. The owner won a fight by `overflow` (at least 1); the loser is not yet dead.
    virtual void OnKill(int overflow) { (void)overflow; }
    // 6. The owner stands at or beyond the far end (after End was added); repeats every step.
    virtual void OnEnd() {}
    // 7. The owner was put on a lane (shopping phase, before silencing is decided).
    virtual void OnPut() {}
    // 8. Stores the lane manager; the shops call it right after creating the horse.
    virtual void Init(RoadManager* roadManager);

    // Before the first frame: fetches the lane manager from the locator.
    void Start() final;

    Horse* Owner() const { return owner.get(); }
    RoadManager* Manager() const { return roadManager.get(); }

  protected:
    engine::Ref<Horse> owner;
    // Only GrowthSkill uses it.
    std::unique_ptr<MyTimer::RepeatTimer> skillTimer;
    engine::Ref<RoadManager> roadManager;
};

// The skill classes by name, as the catalogue's "skill" field names them; the only list of the
// names there are. "Skill" (the plain skill) is always known; the skills layer registers the
// special ones (RegisterSkillTable), before the catalogue is read. Each world has its own.
class SkillRegistry {
  public:
    using Factory = std::function<Skill*(engine::GameObject*)>;

    // Adds (or replaces) a class under `name`.
    static void Register(const std::string& name, Factory factory);
    template <typename T>
    static void Register(const std::string& name) {
        Register(name, [](engine::GameObject* obj) -> Skill* { return obj->AddComponent<T>(); });
    }
    static bool Has(const std::string& name);
    // Adds a component of the named class to `obj`; null when the name is unknown.
    static Skill* Add(const std::string& name, engine::GameObject* obj);
    static std::vector<std::string> Names();

  private:
    static std::map<std::string, Factory>& Table();
};

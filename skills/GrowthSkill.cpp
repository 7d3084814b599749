/*
 * Runs a repeating timer from the fight start and adds a Growth status to the owner at each
 * completion; death and arrival both pause it.
 */
#include "skills/GrowthSkill.h"

#include <memory>

#include "battle/Horse.h"
#include "engine/Callback.h"
#include "engine/Log.h"
#include "skills/SkillBoard.h"

namespace {
constexpr float kPeriod = 6.0f;
}

void GrowthSkill::OnStart() {
    Skill::OnStart();
    // Made also when silenced, so the pause on death or arrival always has a timer to pause.
    skillTimer = std::make_unique<MyTimer::RepeatTimer>();
    if (silented) return;
    // A silenced owner has returned by now, with a timer that is made but neither initialised nor
    // started by this method.
    skillTimer->Initialize(kPeriod, false);
    skillTimer->OnComplete.Add(engine::Callback<>(this, &GrowthSkill::Grow));
    skillTimer->Restart();
}

void GrowthSkill::Grow() {
    Horse* self = owner.get();
    if (!self) return;
    self->AddStatus(EStatus::Growth);
    engine::Log::Info("Road {0}: Team{1} {2} 技能触发", SkillBoard::LaneNum(self), self->horseTeam,
                      self->type);
}

void GrowthSkill::PauseTimer() {
    // The timer is null until OnStart has run, so an earlier death or arrival does nothing.
    if (skillTimer) skillTimer->SetPaused(true);
}

void GrowthSkill::OnDeath() {
    PauseTimer();
}

void GrowthSkill::OnEnd() {
    PauseTimer();
}

/*
 * Gives the owner Storm at the fight start if the base step has not silenced it and it stands on
 * the right lane.
 */
#include "skills/StormSkill.h"

#include "battle/Horse.h"
#include "engine/Log.h"
#include "skills/SkillBoard.h"

namespace {
constexpr int kStormLane = 3;
}

void StormSkill::OnStart() {
    Skill::OnStart();
    Horse* self = owner.get();
    if (silented || !self) return;
    int lane = SkillBoard::LaneNum(self);
    // An owner on no lane has number 0 and fails here too.
    if (lane != kStormLane) return;
    engine::Log::Info("Road {0}: Team{1} {2}技能触发", lane, self->horseTeam, self->type);
    self->AddStatus(EStatus::Storm);
}

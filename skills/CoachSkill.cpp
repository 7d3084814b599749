/*
 * On each check, gives Coach to the ally one lane further on, if there is one.
 */
#include "skills/CoachSkill.h"

#include "battle/Horse.h"
#include "engine/Log.h"
#include "skills/SkillBoard.h"

void CoachSkill::TickCheck() {
    Horse* self = owner.get();
    if (silented || !self) return;
    int lane = SkillBoard::LaneNum(self);
    // Lane 5 has no next lane, and 0 means the owner stands on none.
    if (lane <= 0 || lane == 5) return;
    Horse* ally = SkillBoard::AllyOn(SkillBoard::LaneAt(roadManager.get(), lane + 1), self);
    if (!ally) return;
    ally->AddStatus(EStatus::Coach);
    engine::Log::Info("Road {0}: Team{1} {2} 技能触发", lane, self->horseTeam, self->type);
}

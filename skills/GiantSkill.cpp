#include "skills/GiantSkill.h"

#include "battle/Horse.h"
#include "engine/Log.h"
#include "skills/SkillBoard.h"

void GiantSkill::OnKill(int overflow) {
    Horse* self = owner.get();
    if (silented || !self) return;
    int lane = SkillBoard::LaneNum(self);
    if (lane <= 0) return;
    RoadManager* manager = roadManager.get();
    if (lane >= 2)
        if (Horse* ally = SkillBoard::AllyOn(SkillBoard::LaneAt(manager, lane - 1), self)) {
            ally->AddStatus(EStatus::Giant, overflow, 0);
            engine::Log::Info("Road {0}: Team{1} {2}技能触发\nRoad {3}", lane, self->horseTeam,
                              self->type, lane - 1);
        }
    if (lane <= 4)
        if (Horse* ally = SkillBoard::AllyOn(SkillBoard::LaneAt(manager, lane + 1), self)) {
            ally->AddStatus(EStatus::Giant, overflow, 0);
            engine::Log::Info("Road {0}: Team{1} {2}技能触发\n Road {3}", lane, self->horseTeam,
                              self->type, lane + 1);
        }
}

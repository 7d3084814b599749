#include "skills/FireHorse.h"

#include "battle/Horse.h"
#include "skills/SkillBoard.h"

void FireHorse::OnStart() {
    Skill::OnStart();
    Horse* self = owner.get();
    if (silented || !self) return;
    int lane = SkillBoard::LaneNum(self);
    if (lane <= 0) return;
    RoadManager* manager = roadManager.get();
    if (lane >= 2)
        if (Horse* ally = SkillBoard::AllyOn(SkillBoard::LaneAt(manager, lane - 1), self))
            ally->AddStatus(EStatus::FireHorse);
    if (lane <= 4)
        if (Horse* ally = SkillBoard::AllyOn(SkillBoard::LaneAt(manager, lane + 1), self))
            ally->AddStatus(EStatus::FireHorse);
}

/*
 * Overwrites the base damage and speed of the ally one lane on with the owner's.
 */
#include "skills/SuperRushSkill.h"

#include "battle/Horse.h"
#include "skills/SkillBoard.h"

void SuperRushSkill::OnEnd() {
    Horse* self = owner.get();
    if (silented || !self) return;
    int lane = SkillBoard::LaneNum(self);
    // Lane 5 has no next lane; 0 means no lane.
    if (lane <= 0 || lane > 4) return;
    Horse* ally = SkillBoard::AllyOn(SkillBoard::LaneAt(roadManager.get(), lane + 1), self);
    if (!ally) return;
    ally->oriDamage = self->oriDamage;
    ally->oriSpeed = self->oriSpeed;
}

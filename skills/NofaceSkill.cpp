/*
 * Copies the facing opponent's damage to the owner once the base step has settled silencing.
 */
#include "skills/NofaceSkill.h"

#include "battle/Horse.h"
#include "engine/Log.h"
#include "skills/SkillBoard.h"

void NofaceSkill::OnStart() {
    Skill::OnStart();
    Horse* self = owner.get();
    if (silented || !self) return;
    Horse* opponent = SkillBoard::OpponentOn(self->locateRoad.get(), self);
    if (!opponent) return;
    // Reads damage but writes oriDamage: the opponent's value at this moment becomes the owner's
    // new base.
    self->oriDamage = opponent->damage;
    engine::Log::Info("Road {0}: Team{1} {2}技能触发\n 复制攻击力{3}", SkillBoard::LaneNum(self),
                      self->horseTeam, self->type, self->oriDamage);
}

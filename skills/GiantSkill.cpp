/*
 * On a win, hands the overflow damage to the allies next door as a Giant status and logs each
 * gift; a neighbouring lane without an ally is passed over.
 */
#include "skills/GiantSkill.h"

#include "battle/Horse.h"
#include "engine/Log.h"
#include "skills/SkillBoard.h"

void GiantSkill::OnKill(int overflow) {
    Horse* self = owner.get();
    if (silented || !self) return;
    int lane = SkillBoard::LaneNum(self);
    // Lane 0 would still reach lane 1 through the helper, so an owner on no lane stops here.
    if (lane <= 0) return;
    SkillBoard::ForNeighbourAllies(roadManager.get(), lane, self, [&](Horse* ally, int n) {
        ally->AddStatus(EStatus::Giant, overflow, 0);
        // The line for the next lane has a blank before "Road".
        if (n < lane)
            engine::Log::Info("Road {0}: Team{1} {2}技能触发\nRoad {3}", lane, self->horseTeam,
                              self->type, n);
        else
            engine::Log::Info("Road {0}: Team{1} {2}技能触发\n Road {3}", lane, self->horseTeam,
                              self->type, n);
    });
}

/*
 * Gives a status to the allies next door after the base step has settled silencing.
 */
#include "skills/FireHorse.h"

#include "battle/Horse.h"
#include "skills/SkillBoard.h"

void FireHorse::OnStart() {
    Skill::OnStart();
    Horse* self = owner.get();
    if (silented || !self) return;
    int lane = SkillBoard::LaneNum(self);
    // Without this test, lane 0 would count lane 1 as its neighbour.
    if (lane <= 0) return;
    SkillBoard::ForNeighbourAllies(roadManager.get(), lane, self,
                                   [](Horse* ally, int) { ally->AddStatus(EStatus::FireHorse); });
}

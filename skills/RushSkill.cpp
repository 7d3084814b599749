#include "skills/RushSkill.h"

#include "battle/Horse.h"
#include "battle/Road.h"
#include "battle/RoadManager.h"
#include "skills/RunGap.h"

void RushSkill::OnStart() {
    Skill::OnStart();
    // Taken whether silenced or not.
    Horse* self = owner.get();
    Road* road = self ? self->locateRoad.get() : nullptr;
    if (road && (self->horseTeam == Team::A || self->horseTeam == Team::B))
        ownerInfo = road->GetInfo(self->horseTeam);
    if (RoadManager* manager = roadManager.get()) roads = manager->GetRoads();
}

void RushSkill::TickCheck() {
    if (silented) return;
    RunGap::Buff(owner.get(), ownerInfo, roads, RunGap::Side::AllyBehind, EStatus::Rush);
}

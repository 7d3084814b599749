/*
 * Compares the owner's run with that of its allies on other lanes and gives a status to those far
 * enough away on the chosen side. The base OnStart must run before the checks, as it stores the
 * lane end and lane list that the derived skills pass to Buff; until then Buff returns at once.
 */
#include "skills/RunGap.h"

#include <cmath>

#include "battle/Horse.h"
#include "battle/Road.h"
#include "battle/RoadInfo.h"
#include "battle/RoadManager.h"
#include "engine/Log.h"
#include "skills/SkillBoard.h"

namespace RunGap {

void Buff(Horse* owner, const std::shared_ptr<RoadInfo>& ownerInfo,
          const std::vector<engine::Ref<Road>>& roads, Side side, EStatus status) {
    if (!owner || !ownerInfo) return;
    int lane = SkillBoard::LaneNum(owner);
    // The absolute value makes the distance independent of the running direction.
    float a = std::fabs(ownerInfo->startPoint.x - SkillBoard::X(owner));
    for (const auto& ref : roads) {
        Road* road = ref.get();
        if (!road || road->num() == lane) continue;
        Horse* ally = SkillBoard::AllyOn(road, owner);
        if (!ally) continue;
        float b = SkillBoard::DistanceRun(ally);
        bool wanted = side == Side::AllyAhead ? a < b : a > b;
        // For AllyAhead with a at 3.00, an ally at 3.04 is within the threshold and gets nothing,
        // while one at 3.10 gets the status.
        if (!wanted || std::fabs(a - b) <= kThreshold) continue;
        engine::Log::Info("Road {0}: Team{1} {2}技能触发\nRoad {3}", lane, owner->horseTeam,
                          owner->type, road->num());
        ally->AddStatus(status);
    }
}

}  // namespace RunGap

void RunGapSkill::OnStart() {
    Skill::OnStart();
    // Taken whether silenced or not.
    Horse* self = owner.get();
    Road* road = self ? self->locateRoad.get() : nullptr;
    if (road && (self->horseTeam == Team::A || self->horseTeam == Team::B))
        ownerInfo = road->GetInfo(self->horseTeam);
    if (RoadManager* manager = roadManager.get()) roads = manager->GetRoads();
}

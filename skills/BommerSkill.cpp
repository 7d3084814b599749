/*
 * When the owner dies, this measures its x distance to the opponent on each lane and gives Boomed
 * to those within reach. Distances are divided by the lane unit, so the reach scales with lane
 * length.
 */
#include "skills/BommerSkill.h"

#include <cmath>

#include "battle/Horse.h"
#include "battle/Road.h"
#include "battle/RoadManager.h"
#include "engine/Log.h"
#include "skills/SkillBoard.h"

namespace {
constexpr float kRadius = 2.5f;
}

void BommerSkill::OnDeath() {
    Horse* self = owner.get();
    RoadManager* manager = roadManager.get();
    if (silented || !self || !manager) return;
    float u = SkillBoard::LaneUnit(manager);
    // The unit is 0 when there is no lane 1, and it is the divisor below.
    if (u <= 0) return;
    float x0 = SkillBoard::X(self);
    int lane = SkillBoard::LaneNum(self);
    auto roads = manager->GetRoads();  // a copy: adding statuses must not touch the list
    for (const auto& ref : roads) {
        Horse* target = SkillBoard::OpponentOn(ref.get(), self);
        if (!target) continue;
        // With a unit of 0.5, a gap of 1.2 gives 2.4 and is hit; 1.3 gives 2.6 and is not.
        float d = std::fabs(x0 - SkillBoard::X(target)) / u;
        if (d > kRadius) continue;
        engine::Log::Info("Road {0}: Team{1} {2}技能触发\n距离:{3}", lane, self->horseTeam,
                          self->type, d);
        target->AddStatus(EStatus::Boomed);
    }
}

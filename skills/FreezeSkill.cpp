/*
 * Draws random lanes from a list of all but the owner's and freezes the opponent on each, until
 * three are frozen or the list runs out.
 */
#include "skills/FreezeSkill.h"

#include "battle/Horse.h"
#include "battle/Road.h"
#include "battle/RoadManager.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "skills/SkillBoard.h"

namespace {
constexpr int kMaxFrozen = 3;
}

void FreezeSkill::OnStart() {
    Skill::OnStart();
    Horse* self = owner.get();
    RoadManager* manager = roadManager.get();
    if (silented || !self || !manager) return;
    int lane = SkillBoard::LaneNum(self);
    // Three freezes can end the loop with lanes left over; clearing keeps a repeated start from
    // listing them twice.
    roads.clear();
    for (const auto& ref : manager->GetRoads())
        if (Road* road = ref.get(); road && road->num() != lane) roads.push_back(ref);
    engine::Log::Info("{0}", roads.size());
    int frozen = 0;
    while (frozen < kMaxFrozen && !roads.empty()) {
        int i = engine::Random::Range(0, static_cast<int>(roads.size()));
        Horse* target = SkillBoard::OpponentOn(roads[static_cast<std::size_t>(i)].get(), self);
        // Erased before the null test, so an empty lane also leaves the list and the loop must
        // end.
        roads.erase(roads.begin() + i);
        if (!target) continue;
        target->AddStatus(EStatus::Freeze);
        ++frozen;
    }
}

/*
 * When the owner is put on a lane, collects its allies from all lanes, picks one at random, gives
 * it Savior and has its damage and speed recalculated.
 */
#include "skills/SaviorSkill.h"

#include <vector>

#include "battle/Horse.h"
#include "battle/Road.h"
#include "battle/RoadManager.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "skills/SkillBoard.h"

void SaviorSkill::OnPut() {
    // No silence check: silencing is decided only when the fight starts.
    Horse* self = owner.get();
    RoadManager* manager = roadManager.get();
    if (!self || !manager) return;
    std::vector<Horse*> allies;
    for (const auto& ref : manager->GetRoads()) {
        Horse* ally = SkillBoard::AllyOn(ref.get(), self);
        // The owner's own lane is in the list as well, so the owner is ruled out by pointer and
        // cannot bless itself.
        if (ally && ally != self) allies.push_back(ally);
    }
    // With no ally there is no valid index to draw.
    if (allies.empty()) return;
    int i = engine::Random::Range(0, static_cast<int>(allies.size()));
    Horse* chosen = allies[static_cast<std::size_t>(i)];
    chosen->AddStatus(EStatus::Savior);
    chosen->CalcDamageAndSpeed();
    engine::Log::Info("Road {0}: Team{1} 技能触发\n对象: Road {2}", SkillBoard::LaneNum(self),
                      self->horseTeam, SkillBoard::LaneNum(chosen));
}

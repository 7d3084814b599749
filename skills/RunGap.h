#pragma once
// The shared part of LogisticsSkill and RushSkill: at the fight start the skill takes the owner's
// end of its lane and the board's lanes; in every logic step it compares the distance the owner
// has run with the distance each ally on another lane has run, and gives a temporary status to
// every ally that is ahead of (Logistics) or behind (Rush) the owner by more than 0.05 world
// units.
#include <memory>
#include <vector>

#include "battle/EStatus.h"
#include "battle/Skill.h"
#include "engine/Object.h"

class Horse;
class Road;
class RoadInfo;

namespace RunGap {

// Gaps of 0.05 world units or less count as level.
inline constexpr float kThreshold = 0.05f;

enum class Side { AllyAhead, AllyBehind };

// Logs "Road {0}: Team{1} {2}技能触发\nRoad {3}" and adds `status` for every such ally.
void Buff(Horse* owner, const std::shared_ptr<RoadInfo>& ownerInfo,
          const std::vector<engine::Ref<Road>>& roads, Side side, EStatus status);

}  // namespace RunGap

// The base of LogisticsSkill and RushSkill: the fight-start step and the state both keep.
class RunGapSkill : public Skill {
  public:
    void OnStart() override;

  protected:
    // The owner's end of its lane and the board's lanes, taken at the fight start.
    std::shared_ptr<RoadInfo> ownerInfo;
    std::vector<engine::Ref<Road>> roads;
};

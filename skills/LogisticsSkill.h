#pragma once
// LogisticsSkill: in every logic step each ally on another lane that has run more than 0.05 world
// units further than the owner fights with one more damage (Logistics, temporary; several stack).
#include <memory>
#include <vector>

#include "engine/Object.h"
#include "skills/Skill.h"

class Road;
class RoadInfo;

class LogisticsSkill : public Skill {
  public:
    void OnStart() override;
    void TickCheck() override;

  protected:
    // The owner's end of its lane and the board's lanes, taken at the fight start.
    std::shared_ptr<RoadInfo> ownerInfo;
    std::vector<engine::Ref<Road>> roads;
};

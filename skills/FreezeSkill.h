#pragma once
// FreezeSkill: at the fight start up to three opponents on the other lanes, drawn at random with
// each lane drawn at most once, are frozen for 3 seconds.
#include <vector>

#include "battle/Skill.h"
#include "engine/Object.h"

class Road;

class FreezeSkill : public Skill {
  public:
    void OnStart() override;

  protected:
    // The candidate lanes: every lane but the owner's, emptied as lanes are drawn.
    std::vector<engine::Ref<Road>> roads;
};

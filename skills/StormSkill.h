#pragma once
// StormSkill: on lane 3 the owner gets Storm (+2 damage) at the fight start.
#include "battle/Skill.h"

class StormSkill : public Skill {
  public:
    void OnStart() override;
};

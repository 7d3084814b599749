#pragma once
// CoachSkill: in every logic step the ally on the next lane gets Coach (+1 damage, once).
#include "battle/Skill.h"

class CoachSkill : public Skill {
  public:
    void TickCheck() override;
};

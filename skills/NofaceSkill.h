#pragma once
// NofaceSkill: at the fight start the owner copies the current damage of the opponent on its
// lane into its base damage.
#include "battle/Skill.h"

class NofaceSkill : public Skill {
  public:
    void OnStart() override;
};

#pragma once
// SaviorSkill: when the owner is put on a lane, one random ally already on the board is blessed
// with Savior (+2 damage). It acts in the shopping phase, before silencing is decided; a blessed
// horse that is silenced later loses the blessing.
#include "battle/Skill.h"

class SaviorSkill : public Skill {
  public:
    void OnPut() override;
};

#pragma once
// SuperRushSkill: while the owner stands at the far end, the ally on the next lane takes the
// owner's base damage and speed (repeated every step with the same result).
#include "battle/Skill.h"

class SuperRushSkill : public Skill {
  public:
    void OnEnd() override;
};

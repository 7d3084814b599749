#pragma once
// BommerSkill: when its owner dies, every opponent within 2.5 lane units of it horizontally, on
// any lane, is weakened (Boomed). The killer stands where the owner fell, so it is always hit.
#include "battle/Skill.h"

class BommerSkill : public Skill {
  public:
    void OnDeath() override;
};

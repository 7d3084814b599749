#pragma once
// RushSkill: in every logic step each ally on another lane that has run more than 0.05 world units
// less than the owner fights with one more damage (Rush, temporary; several stack).
#include "skills/RunGap.h"

class RushSkill : public RunGapSkill {
  public:
    void TickCheck() override;
};

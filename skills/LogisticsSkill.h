#pragma once
// LogisticsSkill: in every logic step each ally on another lane that has run more than 0.05 world
// units further than the owner fights with one more damage (Logistics, temporary; several stack).
#include "skills/RunGap.h"

class LogisticsSkill : public RunGapSkill {
  public:
    void TickCheck() override;
};

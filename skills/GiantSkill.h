#pragma once
// GiantSkill: each win passes the overflow damage on to the allies on both neighbouring lanes as
// a Giant status; the gifts stack.
#include "battle/Skill.h"

class GiantSkill : public Skill {
  public:
    void OnKill(int overflow) override;
};

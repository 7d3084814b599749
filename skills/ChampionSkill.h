#pragma once
// ChampionSkill: from the fight start a win on its lane scores 2 instead of 1.
#include "battle/Skill.h"

class ChampionSkill : public Skill {
  public:
    void OnStart() override;
};

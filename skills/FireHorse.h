#pragma once
// FireHorse: at the fight start the allies on both neighbouring lanes get FireHorse (+1 speed).
#include "battle/Skill.h"

class FireHorse : public Skill {
  public:
    void OnStart() override;
};

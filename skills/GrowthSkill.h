#pragma once
// GrowthSkill: from the fight start the owner grows by one damage (Growth) every 6 seconds of game
// time, until it dies or reaches the far end. Driven by the skill's RepeatTimer.
#include "battle/Skill.h"

class GrowthSkill : public Skill {
  public:
    void OnStart() override;
    void OnDeath() override;
    void OnEnd() override;

    // The period timer; null before the fight starts.
    const MyTimer::RepeatTimer* SkillTimer() const { return skillTimer.get(); }

  private:
    void Grow();
    void PauseTimer();
};

/*
 * Sets the owner's score to 2 once the base step has decided silencing.
 */
#include "skills/ChampionSkill.h"

#include "battle/Horse.h"

void ChampionSkill::OnStart() {
    Skill::OnStart();
    if (silented) return;
    if (Horse* self = owner.get()) self->score = 2;
}

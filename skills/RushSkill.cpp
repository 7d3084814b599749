/*
 * Unless silenced, each check has RunGap::Buff reward allies behind the owner.
 */
#include "skills/RushSkill.h"

void RushSkill::TickCheck() {
    if (silented) return;
    RunGap::Buff(owner.get(), ownerInfo, roads, RunGap::Side::AllyBehind, EStatus::Rush);
}

/*
 * Unless silenced, each check has RunGap::Buff reward allies ahead of the owner.
 */
#include "skills/LogisticsSkill.h"

void LogisticsSkill::TickCheck() {
    if (silented) return;
    RunGap::Buff(owner.get(), ownerInfo, roads, RunGap::Side::AllyAhead, EStatus::Logistics);
}

/*
 * Binds the special skill classes to their names in SkillRegistry, so that a name can be turned
 * into a component. SkillRegistry::Table calls this while it fills itself on first use.
 */
#include "skills/SkillTable.h"

#include "battle/Skill.h"
#include "skills/BommerSkill.h"
#include "skills/ChampionSkill.h"
#include "skills/CoachSkill.h"
#include "skills/FireHorse.h"
#include "skills/FreezeSkill.h"
#include "skills/GiantSkill.h"
#include "skills/GrowthSkill.h"
#include "skills/LogisticsSkill.h"
#include "skills/NofaceSkill.h"
#include "skills/RushSkill.h"
#include "skills/SaviorSkill.h"
#include "skills/StormSkill.h"
#include "skills/SuperRushSkill.h"

void RegisterSkillTable() {
    // The strings must match those in IsSkillClassName, which lists these thirteen and Skill; a
    // new skill needs an entry in both places, or the two will disagree about which names exist.
    SkillRegistry::Register<BommerSkill>("BommerSkill");
    SkillRegistry::Register<ChampionSkill>("ChampionSkill");
    SkillRegistry::Register<CoachSkill>("CoachSkill");
    SkillRegistry::Register<FireHorse>("FireHorse");
    SkillRegistry::Register<FreezeSkill>("FreezeSkill");
    SkillRegistry::Register<GiantSkill>("GiantSkill");
    SkillRegistry::Register<GrowthSkill>("GrowthSkill");
    SkillRegistry::Register<LogisticsSkill>("LogisticsSkill");
    SkillRegistry::Register<NofaceSkill>("NofaceSkill");
    SkillRegistry::Register<RushSkill>("RushSkill");
    SkillRegistry::Register<SaviorSkill>("SaviorSkill");
    SkillRegistry::Register<StormSkill>("StormSkill");
    SkillRegistry::Register<SuperRushSkill>("SuperRushSkill");
}

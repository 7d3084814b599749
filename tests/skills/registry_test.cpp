// The skill classes by name: every special skill is known to the registry under its class name,
// and the catalogue names only known classes and carries every one of them.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <typeinfo>

#include "battle/HorseAttriSO.h"
#include "engine/GameObject.h"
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
#include "tests/skills/SkillBoardFixture.h"

namespace {
template <typename T>
std::pair<std::string, const std::type_info*> Entry(const char* name) {
    return {name, &typeid(T)};
}

const std::vector<std::pair<std::string, const std::type_info*>> kSpecialSkills = {
    Entry<BommerSkill>("BommerSkill"),       Entry<ChampionSkill>("ChampionSkill"),
    Entry<CoachSkill>("CoachSkill"),         Entry<FireHorse>("FireHorse"),
    Entry<FreezeSkill>("FreezeSkill"),       Entry<GiantSkill>("GiantSkill"),
    Entry<GrowthSkill>("GrowthSkill"),       Entry<LogisticsSkill>("LogisticsSkill"),
    Entry<NofaceSkill>("NofaceSkill"),       Entry<RushSkill>("RushSkill"),
    Entry<SaviorSkill>("SaviorSkill"),       Entry<StormSkill>("StormSkill"),
    Entry<SuperRushSkill>("SuperRushSkill"),
};
}  // namespace

TEST(SkillRegistry, MakesEachSpecialSkillUnderItsClassName) {
    engine::headless::HeadlessRunner runner;
    for (const auto& [name, type] : kSpecialSkills) {
        SCOPED_TRACE(name);
        engine::GameObject* obj = engine::GameObject::Create("Skill");
        Skill* skill = SkillRegistry::Add(name, obj);
        ASSERT_NE(skill, nullptr);
        EXPECT_EQ(typeid(*skill), *type);
    }
    EXPECT_EQ(SkillRegistry::Add("NoSuchSkill", engine::GameObject::Create("Skill")), nullptr);
}

TEST(SkillRegistry, TheCatalogueCarriesEverySpecialSkillAndNamesNoUnknownOne) {
    engine::headless::HeadlessRunner runner(skills_test::Config(1));
    HorseAttriSO catalogue = HorseAttriSO::Load("HorseSO");
    std::set<std::string> carried;
    for (const horseUnit& unit : catalogue.horses) {
        EXPECT_TRUE(SkillRegistry::Has(unit.skill)) << ToText(unit.type) << ": " << unit.skill;
        carried.insert(unit.skill);
    }
    for (const auto& [name, type] : kSpecialSkills) EXPECT_TRUE(carried.count(name)) << name;
}

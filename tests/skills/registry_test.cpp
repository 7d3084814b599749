// The skill classes by name: every special skill is known to the registry under its class name,
// and the catalogue names only known classes and carries every one of them.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <typeinfo>

#include "battle/HorseAttriSO.h"
#include "engine/GameObject.h"
#include "services/TypeName.h"
#include "skills/SkillTable.h"
#include "tests/skills/SkillBoardFixture.h"

TEST(SkillRegistry, MakesEachSkillUnderItsClassName) {
    engine::headless::HeadlessRunner runner;
    // Has to run before RegisterSkillTable, which adds the special classes; afterwards the list
    // has fourteen names.
    EXPECT_EQ(SkillRegistry::Names(), std::vector<std::string>{"Skill"}) << "before the table";
    RegisterSkillTable();
    std::vector<std::string> names = SkillRegistry::Names();
    EXPECT_EQ(names.size(), 14u) << "the plain skill and the thirteen special ones";
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        engine::GameObject* obj = engine::GameObject::Create("Skill");
        Skill* skill = SkillRegistry::Add(name, obj);
        ASSERT_NE(skill, nullptr);
        // Compares the name of the object's dynamic type, so a name registered for the wrong class
        // fails.
        EXPECT_EQ(Services::QualifiedName(typeid(*skill)), name);
    }
    // An unknown name gives null instead of falling back to the plain skill.
    EXPECT_EQ(SkillRegistry::Add("NoSuchSkill", engine::GameObject::Create("Skill")), nullptr);
}

TEST(SkillRegistry, TheCatalogueCarriesEverySpecialSkillAndNamesNoUnknownOne) {
    // Unlike the test above, this one needs the shipped assets, because the catalogue is loaded
    // from them.
    engine::headless::HeadlessRunner runner(skills_test::Config(1));
    RegisterSkillTable();
    HorseAttriSO catalogue = HorseAttriSO::Load("HorseSO");
    std::set<std::string> carried;
    for (const horseUnit& unit : catalogue.horses) {
        EXPECT_TRUE(SkillRegistry::Has(unit.skill)) << ToText(unit.type) << ": " << unit.skill;
        carried.insert(unit.skill);
    }
    // The other direction of the check: a registered class that no kind uses fails here, the plain
    // "Skill" included.
    for (const std::string& name : SkillRegistry::Names()) EXPECT_TRUE(carried.count(name)) << name;
}

// The shipped catalogue as the game plays it, with its skills registered: enough kinds at every
// price, numbers that make sense, and templates that carry the kind's numbers and skill class.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeinfo>

#include "battle/Horse.h"
#include "battle/HorseFactory.h"
#include "battle/Skill.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/ui/Graphic.h"
#include "skills/SkillTable.h"
#include "tests/skills/SkillBoardFixture.h"

namespace {

// A world on the shipped assets with the skills registered and a HorseFactory.
struct FactoryWorld {
    // Initialised before the constructor body runs, so the world already exists when
    // GameObject::Create is called there. Config points it at the shipped assets.
    engine::headless::HeadlessRunner runner{skills_test::Config(1)};
    HorseFactory* factory = nullptr;
    FactoryWorld() {
        // Comes before the factory is added, so the skill names the catalogue uses are already
        // known to SkillRegistry.
        RegisterSkillTable();
        factory = engine::GameObject::Create("HorseFactory")->AddComponent<HorseFactory>();
    }
};

}  // namespace

TEST(ShippedCatalogue, IsAGameWorthPlaying) {
    FactoryWorld w;
    const HorseAttriSO& so = w.factory->Catalogue();
    ASSERT_EQ(so.horses.size(), 21u);
    // Sets drop repeats: 21 entries that give 21 distinct kinds mean no kind is listed twice.
    std::set<EHorse> kinds;
    std::set<std::string> skills;
    for (const horseUnit& u : so.horses) {
        kinds.insert(u.type);
        skills.insert(u.skill);
        // A description is required of a kind with a special skill class, and of these two kinds
        // whatever class they name. The executioner, for one, carries the plain "Skill" and
        // silences by its kind.
        bool hasRule = u.skill != "Skill" || u.type == EHorse::刽子手 || u.type == EHorse::淑女;
        if (hasRule) {
            EXPECT_FALSE(u.description.empty()) << ToText(u.type);
        }
        // The texture is looked up by the kind's text, so renaming a kind without renaming its
        // picture fails here.
        EXPECT_NE(engine::Resources::LoadTexture(std::string(ToText(u.type))), nullptr);
    }
    EXPECT_EQ(kinds.size(), 21u);
    EXPECT_EQ(skills.size(), 14u);  // the plain skill and all thirteen special ones
    for (int price = 1; price <= 4; ++price)
        EXPECT_GE(w.factory->GetHorsesByPrice(price).size(), 3u) << "price " << price;
    for (EHorse opening :
         {EHorse::初级骑士, EHorse::淑女, EHorse::狂豚, EHorse::中级骑士, EHorse::荒原豚})
        EXPECT_LE(w.factory->GetHorsePrice(opening), 2) << ToText(opening);
    // The plain knights: every coin more buys more damage.
    EXPECT_LT(w.factory->GetHorseDamage(EHorse::初级骑士),
              w.factory->GetHorseDamage(EHorse::中级骑士));
    EXPECT_LT(w.factory->GetHorseDamage(EHorse::中级骑士),
              w.factory->GetHorseDamage(EHorse::高级骑士));
    // Each step is strict, so equal damage on two neighbouring kinds of the chain fails too.
    EXPECT_LT(w.factory->GetHorseDamage(EHorse::高级骑士),
              w.factory->GetHorseDamage(EHorse::灯笼圆盾));
}

// Follows each entry from the catalogue through its template to an instantiated horse, and
// compares the numbers at the end of that path.
TEST(ShippedCatalogue, TemplatesAgreeWithTheCatalogue) {
    FactoryWorld w;
    for (const horseUnit& u : w.factory->Catalogue().horses) {
        SCOPED_TRACE(std::string(ToText(u.type)));
        auto tpl = w.factory->GetHorseObj(u.type);
        ASSERT_NE(tpl, nullptr);
        EXPECT_EQ(tpl->name, ToText(u.type));  // found under the kind's identifier text
        engine::GameObject* obj = engine::GameObject::Instantiate(*tpl);
        ASSERT_NE(obj, nullptr);
        EXPECT_EQ(obj->name(), ToText(u.type));
        Horse* h = obj->GetComponent<Horse>();
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->type, u.type);
        EXPECT_EQ(h->damage, u.damage);
        EXPECT_EQ(h->speed, u.speed);
        EXPECT_EQ(h->price, u.price);
        // A fresh horse has no statuses yet, so its base numbers and its current ones must both
        // equal the catalogue's.
        EXPECT_EQ(h->oriDamage, u.damage);
        EXPECT_EQ(h->oriSpeed, u.speed);
        EXPECT_EQ(h->score, 1);
        ASSERT_NE(h->skill.get(), nullptr);
        // Compares pointers: the copied skill has to refer to the horse of this same instance, not
        // to the one in the template.
        EXPECT_EQ(h->skill->Owner(), h);
        ASSERT_NE(h->damageText.get(), nullptr);
        // The labels hold the plain decimal text of the numbers, so what the player reads matches
        // what the fight uses.
        EXPECT_EQ(h->damageText->text(), std::to_string(u.damage));
        EXPECT_EQ(h->speedText->text(), std::to_string(u.speed));
        ASSERT_NE(h->iconSr.get(), nullptr);
        ASSERT_NE(h->iconSr->sprite, nullptr);
        // This too is pointer equality, so loading the same name twice must give the same texture
        // object.
        EXPECT_EQ(h->iconSr->sprite->texture, engine::Resources::LoadTexture(obj->name()));
        EXPECT_NE(obj->transform()->Find("Sprite/Damage"), nullptr);
        EXPECT_NE(obj->transform()->Find("Sprite/Speed"), nullptr);
    }
}

TEST(ShippedCatalogue, EveryKindCarriesItsSkillClass) {
    FactoryWorld w;
    for (const horseUnit& u : w.factory->Catalogue().horses) {
        SCOPED_TRACE(std::string(ToText(u.type)));
        // Stops the test on an unknown name, because Add would return null for it and the typeid
        // of a dereferenced null pointer throws.
        ASSERT_TRUE(SkillRegistry::Has(u.skill)) << u.skill;
        engine::GameObject* obj = engine::GameObject::Instantiate(*w.factory->GetHorseObj(u.type));
        Horse* h = obj->GetComponent<Horse>();
        // The skill sits on the child object "Skill", not on the horse itself. Exactly one may be
        // there, or horse->skill could point at one while another also runs.
        auto skills = obj->transform()->Find("Skill")->gameObject()->GetComponents<Skill>();
        ASSERT_EQ(skills.size(), 1u);
        EXPECT_EQ(skills[0], h->skill.get());
        // The class the registry makes for this name is the class the template carries.
        engine::GameObject* probe = engine::GameObject::Create("probe");
        Skill* expected = SkillRegistry::Add(u.skill, probe);
        // typeid of a dereferenced polymorphic object gives its dynamic type, so a template that
        // carries the plain Skill in place of a special class fails although both are Skill
        // pointers.
        EXPECT_EQ(typeid(*expected), typeid(*skills[0]));
    }
}

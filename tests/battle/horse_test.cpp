// Horse: adding and summing statuses, facing, the death routine and the fades.
#include <gtest/gtest.h>

#include <algorithm>

#include "BattleFixture.h"
#include "battle/BaseHorse.h"
#include "battle/Horse.h"
#include "battle/StatusFactory.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "tests/engine/TestRunner.h"

namespace {

// Drives single horses, without a lane or a match, through their statuses, change stamps, facing,
// death flight and fades. The fixture sets up a world, a status factory and a holder object, and
// MakeHorse builds each horse from a template under that holder. The tests change a horse
// directly, call CalcDamageAndSpeed when they want its numbers summed, and run frames for whatever
// takes time. With the frame time set to one physics step, a count of frames is also a count of
// steps.
class HorseTest : public ::testing::Test {
  protected:
    HorseTest() { runner.SetFrameTime(0.02); }  // one physics step per frame

    // Builds the horse through a template, with the plain Skill class. Init gets no lane manager,
    // so horses made here are not for tests that need a lane.
    Horse* MakeHorse(int damage, int speed, Team team = Team::A, EHorse kind = EHorse::初级骑士) {
        horseUnit unit{kind, damage, speed, 1, "", "Skill"};
        engine::Template tpl{"test", [unit](engine::Transform* parent) {
                                 engine::GameObject* obj = BuildBaseHorse(parent);
                                 ApplyKind(obj, unit);
                                 return obj;
                             }};
        // The holder becomes the horse's parent, the place to which the death flight has to bring
        // it back.
        engine::GameObject* obj = engine::GameObject::Instantiate(tpl, holder->transform());
        Horse* h = obj->GetComponent<Horse>();
        h->SetTeam(team);
        h->Init(factory, nullptr);
        return h;
    }
    // Counts in the status list itself rather than through HasStatus, so that it can also serve to
    // check HasStatus.
    static int Count(const Horse& h, EStatus tag) {
        return static_cast<int>(std::count_if(h.statuses.begin(), h.statuses.end(),
                                              [tag](auto& s) { return s->statusTag == tag; }));
    }
    static engine::SpriteRenderer* Renderer(Horse* h, const char* path) {
        return h->transform()->Find(path)->gameObject()->GetComponent<engine::SpriteRenderer>();
    }

    // Must stay the first member: the two below are created in the world it sets up.
    test_support::Runner runner{battle_test::Assets()};
    StatusFactory* factory = battle_test::MakeService<StatusFactory>("StatusFactory");
    engine::GameObject* holder = engine::GameObject::Create("PlayerA");
};

}  // namespace

TEST_F(HorseTest, NonRepeatableKindsAreHeldOnceRepeatableOnesStack) {
    Horse* h = MakeHorse(1, 2);
    // The result says whether the status was added; a refusal leaves the horse as it was.
    EXPECT_TRUE(h->AddStatus(EStatus::Coach));
    EXPECT_FALSE(h->AddStatus(EStatus::Coach));
    EXPECT_TRUE(h->AddStatus(EStatus::Growth));
    EXPECT_TRUE(h->AddStatus(EStatus::Growth));
    EXPECT_TRUE(h->AddStatus(EStatus::Storm));
    EXPECT_FALSE(h->AddStatus(EStatus::Storm, 5, 5));  // the values do not get it past the rule
    EXPECT_TRUE(h->AddStatus(EStatus::Giant, 3, 1));
    EXPECT_TRUE(h->AddStatus(EStatus::Giant, 3, 1));
    EXPECT_EQ(Count(*h, EStatus::Coach), 1);
    EXPECT_EQ(Count(*h, EStatus::Growth), 2);
    EXPECT_EQ(Count(*h, EStatus::Storm), 1);
    EXPECT_EQ(h->damage, 1);  // adding does not recompute
    h->CalcDamageAndSpeed();
    // Base 1, Coach 1, two Giants at 3 each, and 4 from the two Growths and the one Storm together
    // make 12. A second Coach or the refused Storm with its 5 would show up as a larger sum.
    EXPECT_EQ(h->damage, 1 + 1 + 2 + 2 + 6);
    // The base 2 plus 1 from each Giant; the other statuses add no speed.
    EXPECT_EQ(h->speed, 2 + 2);
    EXPECT_EQ(h->speedText->text(), "4");
}

TEST_F(HorseTest, DamageIsBasePlusBuffersWithoutLimits) {
    Horse* h = MakeHorse(1, 3);
    h->CalcDamageAndSpeed();
    EXPECT_EQ(h->damage, 1);
    EXPECT_EQ(h->speed, 3);
    h->AddStatus(EStatus::Boomed);
    h->AddStatus(EStatus::Boomed);
    h->CalcDamageAndSpeed();
    // Each Boomed takes 1, so 1 - 2 = -1: damage is not held at zero, and the text shows the sign.
    EXPECT_EQ(h->damage, -1);
    EXPECT_EQ(h->damageText->text(), "-1");
    // A lasting change goes to the base values; the statuses are summed on top of them.
    h->oriDamage = 7;
    h->CalcDamageAndSpeed();
    // The new base 7 less the same two Boomed. The earlier -1 plays no part, since each sum starts
    // from the base.
    EXPECT_EQ(h->damage, 5);
}

// Sums beyond the 32-bit range hold at its bounds instead of wrapping to the other sign.
TEST_F(HorseTest, ExtremeSumsSaturate) {
    Horse* h = MakeHorse(INT32_MAX, INT32_MIN);
    // Both bases already sit at their bounds, so 10 and -10 push the two sums past them in
    // opposite directions.
    h->AddStatus(EStatus::Giant, 10, -10);
    h->CalcDamageAndSpeed();
    EXPECT_EQ(h->damage, INT32_MAX);
    EXPECT_EQ(h->speed, INT32_MIN);
}

TEST_F(HorseTest, ClearingDropsTemporaryStatusesOnlyRemovingDropsAKind) {
    Horse* h = MakeHorse(2, 2);
    h->AddStatus(EStatus::Rush);
    h->AddStatus(EStatus::Freeze);
    h->AddStatus(EStatus::Storm);
    h->AddStatus(EStatus::Logistics);
    h->AddStatus(EStatus::Savior);
    h->AddStatus(EStatus::Savior);
    h->ClearStatus();
    std::vector<EStatus> left;
    for (auto& s : h->statuses) left.push_back(s->statusTag);
    // Rush and Logistics are gone. Comparing the whole list also requires the survivors to keep
    // the order in which they were added.
    EXPECT_EQ(left, (std::vector<EStatus>{EStatus::Freeze, EStatus::Storm, EStatus::Savior,
                                          EStatus::Savior}));
    // One call drops both Saviors and leaves the other kinds alone.
    h->RemoveStatus(EStatus::Savior);
    EXPECT_FALSE(h->HasStatus(EStatus::Savior));
    EXPECT_TRUE(h->HasStatus(EStatus::Freeze));
    // Once its lifetime is over, Freeze goes at the next clearing.
    runner.RunSeconds(3.1);
    // The passing of time removes nothing by itself; the horse holds the status until it is
    // cleared.
    EXPECT_TRUE(h->HasStatus(EStatus::Freeze));
    h->ClearStatus();
    EXPECT_FALSE(h->HasStatus(EStatus::Freeze));
    EXPECT_TRUE(h->HasStatus(EStatus::Storm));
}

// The change stamp moves with every change of a number, the hiding flag or the statuses, and
// only then; and the numbers are summed afresh after any of them, however it was made.
TEST_F(HorseTest, EveryChangeTakesANewStampAndIsSummedAtTheNextCalc) {
    Horse* h = MakeHorse(2, 3);
    Horse* other = MakeHorse(2, 3);
    EXPECT_NE(h->changes(), other->changes());  // two horses never share a stamp
    struct Case {
        const char* what;
        void (*change)(Horse&);
        bool changes;
        int damage, speed;  // after CalcDamageAndSpeed
    } cases[] = {
        {"same damage", [](Horse& x) { x.damage = x.damage; }, false, 2, 3},
        {"same base", [](Horse& x) { x.oriSpeed = 3; }, false, 2, 3},
        {"damage written", [](Horse& x) { x.damage = 40; }, true, 2, 3},
        {"speed written", [](Horse& x) { x.speed -= 1; }, true, 2, 3},
        {"base damage", [](Horse& x) { x.oriDamage += 5; }, true, 7, 3},
        {"temporary added", [](Horse& x) { x.AddStatus(EStatus::Rush); }, true, 8, 3},
        {"lasting added, then refused",
         [](Horse& x) {
             x.AddStatus(EStatus::Coach);
             x.AddStatus(EStatus::Coach);
         },
         true, 9, 3},
        {"a kind not held removed", [](Horse& x) { x.RemoveStatus(EStatus::Storm); }, false, 9, 3},
        {"temporary cleared", [](Horse& x) { x.ClearStatus(); }, true, 8, 3},
        {"nothing left to clear", [](Horse& x) { x.ClearStatus(); }, false, 8, 3},
        {"kind removed", [](Horse& x) { x.RemoveStatus(EStatus::Coach); }, true, 7, 3},
        {"hiding", [](Horse& x) { x.HideSelf(); }, true, 7, 3},
        {"hiding again", [](Horse& x) { x.HideSelf(); }, false, 7, 3},
    };
    h->CalcDamageAndSpeed();
    // The cases share one horse, so their order matters and each expected number builds on the
    // last. Damage runs 2, then 7 with the base raised by 5, 8 with Rush, 9 with Coach (its second
    // adding is refused), 8 once Rush is cleared and 7 once Coach is removed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint64_t before = h->changes();
        c.change(*h);
        // Compared before the sum below, which may move the stamp itself: after damage is written
        // as 40, CalcDamageAndSpeed sets it back to 2.
        EXPECT_EQ(h->changes() != before, c.changes);
        h->CalcDamageAndSpeed();
        EXPECT_EQ(h->damage, c.damage);
        EXPECT_EQ(h->speed, c.speed);
        EXPECT_EQ(h->damageText->text(), std::to_string(c.damage));
        // Checked against the list after each change, so that an answer kept apart from the list
        // cannot go stale unnoticed.
        for (EStatus kind : {EStatus::Rush, EStatus::Coach, EStatus::Storm})
            EXPECT_EQ(h->HasStatus(kind), Count(*h, kind) > 0);
    }
    // A sum that moves no number leaves the stamp alone: an unchanged horse stays unchanged.
    const std::uint64_t settled = h->changes();
    h->CalcDamageAndSpeed();
    EXPECT_EQ(h->changes(), settled);
}

TEST_F(HorseTest, SetDirCutsTheIconAndShiftsTheNumbersTowardsTheBack) {
    struct Case {
        Team team;
        float k;
        bool flip;
    };
    // k is the shift in sprite widths: half a width to the left for team A, which faces right, and
    // half a width to the right for the mirrored team B.
    for (const Case& c : {Case{Team::A, -0.5f, false}, Case{Team::B, 0.5f, true}}) {
        SCOPED_TRACE(std::string(ToText(c.team)));
        // Starts without a team, so the team checked below must come from SetDir.
        Horse* h = MakeHorse(2, 2, Team::None);
        engine::Transform* sprite = h->transform()->Find("Sprite");
        // A position off the origin tells adding the shift from overwriting the position: the
        // sprite keeps its 0.25 and 0.1, while the numbers are placed at the shift itself.
        sprite->SetLocalPosition({0.25f, 0.1f, 0});
        h->SetDir(c.team);
        EXPECT_EQ(h->horseTeam, c.team);
        auto& s = *h->iconSr->sprite;
        // The pivot is the middle of the right edge for both teams; only flipX and the sign of the
        // shift differ between them.
        EXPECT_EQ(s.pivot, (engine::Vec2{1, 0.5f}));
        EXPECT_EQ(s.rect, (engine::Rect{0, 0, 256, 256}));
        EXPECT_FLOAT_EQ(s.pixelsPerUnit, kHorsePixelsPerUnit);  // kept from the old sprite
        float w = h->iconSr->bounds().width;
        EXPECT_FLOAT_EQ(w, 256 / kHorsePixelsPerUnit);
        EXPECT_EQ(h->attributeTransform->localPosition(), (engine::Vec3{c.k * w, 0, 1}));
        EXPECT_EQ(sprite->localPosition(), (engine::Vec3{0.25f + c.k * w, 0.1f, 0}));
        EXPECT_EQ(h->iconSr->flipX, c.flip);
    }
}

TEST_F(HorseTest, SetDirWithoutATeamWarnsKeepsTheSpriteAndMirrors) {
    Horse* h = MakeHorse(2, 2, Team::A);
    auto before = h->iconSr->sprite;
    h->SetDir(Team::None);
    EXPECT_TRUE(runner.log().Contains("设置方向错误"));
    EXPECT_EQ(h->iconSr->sprite, before);
    // Without a team there is no shift, so the numbers stand at the centre instead of half a width
    // away.
    EXPECT_EQ(h->attributeTransform->localPosition(), (engine::Vec3{0, 0, 1}));
    EXPECT_TRUE(h->iconSr->flipX);
}

TEST_F(HorseTest, LosingFliesAwayOnceAndComesBackToItsParent) {
    struct Case {
        Team team;
        engine::Vec3 flight;
        float spin;
    };
    // The flight is an offset from the start: from (3, 1), team A ends at (-9, 13) and team B at
    // (15, 13), turning in opposite directions.
    for (const Case& c : {Case{Team::A, {-12, 12, 0}, 2000}, Case{Team::B, {12, 12, 0}, -2000}}) {
        SCOPED_TRACE(std::string(ToText(c.team)));
        Horse* h = MakeHorse(2, 2, c.team);
        h->transform()->SetPosition({3, 1, 0});
        // Moved off centre first, so the check below shows that LoseCG puts the numbers back.
        h->attributeTransform->SetLocalPosition({-0.5f, 0, 1});
        auto* sound = h->GetComponent<engine::AudioSource>();
        h->LoseCG();
        // The repeat must change nothing: one sound, one Die status and one flight.
        h->LoseCG();
        EXPECT_EQ(sound->playCount(), 1);
        EXPECT_EQ(Count(*h, EStatus::Die), 1);
        EXPECT_EQ(h->attributeTransform->localPosition(), (engine::Vec3{0, 0, 1}));
        engine::GameObject* temp = engine::GameObject::Find("TempParent");
        ASSERT_NE(temp, nullptr);
        EXPECT_EQ(h->transform()->parent(), temp->transform());
        // At 0.02 seconds a step, 39 steps are 0.78 seconds, one short of the whole flight of 0.8.
        runner.Frames(39);
        EXPECT_EQ(h->transform()->parent(), temp->transform());
        runner.Frame();  // the 40th physics step ends the flight
        EXPECT_EQ(h->transform()->parent(), holder->transform());
        // The temporary parent has to go, or the next case's search by name could find this one.
        EXPECT_EQ(engine::GameObject::Find("TempParent"), nullptr);
        engine::Vec3 p = h->transform()->position();
        EXPECT_NEAR(p.x, 3 + c.flight.x, 1e-3);
        EXPECT_NEAR(p.y, 1 + c.flight.y, 1e-3);
        EXPECT_NEAR(h->transform()->localRotation(), c.spin, 1e-2);
    }
}

TEST_F(HorseTest, FadesStartOncePerDirectionAndSetAllFiveAlphas) {
    Horse* h = MakeHorse(2, 2);
    h->iconSr->color = {0.5f, 0.6f, 0.7f, 1};
    h->damageText->color = {1, 0, 0, 1};
    auto& world = runner.world();
    runner.Frames(1);  // the timers made with the horse are attached: nothing waits to be
    // The routine count is measured against this, so each fade shows up as exactly one more.
    const auto base = world.routineCount();  // the timer driver's own

    h->ShowSelf();  // never hidden: nothing
    EXPECT_EQ(world.routineCount(), base);
    h->HideSelf();
    h->HideSelf();
    EXPECT_TRUE(h->ifHiding);
    // Two calls start a single fade. The flag is set at once, while the icon is still fully
    // visible.
    EXPECT_EQ(world.routineCount(), base + 1);

    // Half a second of real time, even with the game slowed down, then fifteen physics steps.
    engine::Time::SetTimeScale(0.5f);
    // Stops just short of the half second, to show that nothing has faded yet. On game time at
    // half speed the wait would last a full second instead.
    runner.RunUntil([&] { return engine::Time::unscaledTime() >= 0.48; }, 100);
    EXPECT_FLOAT_EQ(h->IconAlpha(), 1.0f);
    runner.RunUntil([&] { return h->IconAlpha() < 1.0f; }, 10);
    EXPECT_GE(engine::Time::unscaledTime(), 0.5 - 1e-9);
    // One step takes a fifteenth of the alpha, 1 / 15 = 0.0667, so fifteen steps bring it from 1
    // to 0.
    EXPECT_FLOAT_EQ(h->IconAlpha(), 1.0f - 0.06666667f);
    engine::Time::SetTimeScale(1);
    // Fourteen steps are left; 20 frames leave some to spare, and the alpha must stop at 0.
    runner.Frames(20);
    // Only the alpha may change, so the uneven colours set at the start must survive the fade.
    const engine::Rgba hidden{0.5f, 0.6f, 0.7f, 0};
    EXPECT_EQ(h->iconSr->color, hidden);
    EXPECT_EQ(Renderer(h, "Sprite/Damage")->color, hidden);
    EXPECT_EQ(Renderer(h, "Sprite/Speed")->color, hidden);
    EXPECT_EQ(h->damageText->color, (engine::Rgba{1, 0, 0, 0}));
    EXPECT_FLOAT_EQ(h->speedText->color.a, 0);
    // The finished fade has ended its routine, which leaves the way clear for the opposite one.
    EXPECT_EQ(world.routineCount(), base);

    h->ShowSelf();
    EXPECT_FALSE(h->ifHiding);
    // 25 frames of 0.02 seconds cover the half second of waiting, and 16 cover the fifteen steps
    // with one to spare.
    runner.Frames(25 + 16);
    EXPECT_EQ(h->iconSr->color, (engine::Rgba{0.5f, 0.6f, 0.7f, 1}));
    EXPECT_EQ(Renderer(h, "Sprite/Speed")->color.a, 1);
    EXPECT_EQ(h->damageText->color, (engine::Rgba{1, 0, 0, 1}));
}

// The board's marks over a scripted fight, headless and on game time: a number a status raised
// changes colour, pulses once and floats its change beside its badge; two horses on one spot
// move their badges apart and back when they part; a kill flashes and floats "击杀" for a while;
// the dead horse is gone before its fly-away leaves its lane's band; a tie shows a lock; a score
// floats "+1" and pulses its team's plate; pausing freezes every animation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "app/Runner.h"
#include "battle/GameCore.h"
#include "battle/Horse.h"
#include "battle/HorseFactory.h"
#include "battle/Road.h"
#include "battle/RoadManager.h"
#include "battle/Skill.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Graphic.h"
#include "frontend/BoardMarks.h"
#include "services/ServiceLocator.h"

namespace {

using Kind = BoardMarks::Effect::Kind;

// Lane 1: A's 救星 (placed first, so it blesses nobody) dies against 荒原豚 at about 3.3 s. Lane 2:
// 教官 gives A's horse on lane 3 one more damage at the start. Lane 3: that horse beats B's
// 小孩 at 5 s (before either grows) and scores at 10 s. Lane 4: equal damage, a tie at 5 s.
constexpr const char* kFight = R"(seed 3
mode two-players
buy A 救星 1
buy B 荒原豚 1
buy A 教官 2
buy B 中级骑士 2
buy A 小孩 3
buy B 中级骑士 4
buy A 中级骑士 4
buy B 冠军 5
buy A 高级骑士 5
buy B 小孩 3
start
)";

constexpr double kFrame = 1.0 / 60;

int Count(const BoardMarks& marks, Kind kind) {
    int n = 0;
    for (const auto& e : marks.effects())
        if (e.kind == kind) ++n;
    return n;
}

// Two horses bought and put, no fight: the board rests, nothing moves.
constexpr const char* kShopping = R"(seed 3
mode two-players
buy A 初级骑士 1
buy B 中级骑士 2
)";

// Runs the script (the fight by default) and hands the world, at the script's end (the moment
// the fight starts), to `check`.
void Play(const std::function<void(engine::World&, BoardMarks&, RoadManager&)>& check,
          const char* script = kFight) {
    fivelanes::RunnerOptions o;
    o.scriptText = script;
    o.assetsRoot = FIVELANES_ASSETS_DIR;
    bool ran = false;
    o.atEnd = [&](engine::World& world) {
        auto* obj = engine::GameObject::Find("BoardMarks");
        ASSERT_NE(obj, nullptr);
        auto* marks = obj->GetComponent<BoardMarks>();
        auto* manager = Services::ServiceLocator::Get<RoadManager>();
        ASSERT_TRUE(marks && manager);
        check(world, *marks, *manager);
        ran = true;
    };
    std::ostringstream out;
    fivelanes::RunScript(o, out);
    ASSERT_TRUE(ran) << out.str();
}

template <class Pred>
bool StepUntil(engine::World& world, Pred done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
        if (done()) return true;
        world.Step(kFrame);
    }
    return done();
}

TEST(BoardMarks, ARaisedNumberTakesItsColourAndPulsesOnce) {
    Play([](engine::World& world, BoardMarks& marks, RoadManager& manager) {
        Horse* h = manager.GetRoad(3)->GetHorse(Team::A);
        engine::Text* label = h->damageText.get();
        ASSERT_TRUE(StepUntil(
            world, [&] { return h->damage == h->oriDamage + 1; }, 1));
        world.Step(kFrame);
        EXPECT_EQ(label->color.r, BoardMarks::kRaised.r);
        EXPECT_EQ(label->color.b, BoardMarks::kRaised.b);
        // One "+1" floats beside the damage badge, in the raised colour, all of it on the screen
        // (the horse stands at its lane's start, so not on the tail's side).
        std::vector<engine::GameObject*> pops;
        for (const auto& e : marks.effects())
            if (e.kind == Kind::NumberText && e.obj) pops.push_back(e.obj.get());
        ASSERT_EQ(pops.size(), 1u);
        auto* text = pops[0]->transform()->Find("Text")->gameObject()->GetComponent<engine::Text>();
        EXPECT_EQ(text->text(), "+1");
        EXPECT_EQ(text->color.b, BoardMarks::kRaised.b);
        engine::Vec3 badge = h->transform()->Find("Sprite/Damage")->position();
        const float x = pops[0]->transform()->position().x;
        // Clear of the badge (0.27 round, 45% more at the top of its pulse) with its own half
        // width (0.42).
        EXPECT_GE(x - badge.x, 0.27f * 1.45f + 0.42f);
        EXPECT_LE(std::abs(x) + 0.42f, 9.6f);
        EXPECT_NEAR(pops[0]->transform()->position().y, badge.y, 0.1f);
        // Grows, then is back to its size once the pulse is over, and stays there.
        float peak = 1;
        for (int i = 0; i < 30; ++i, world.Step(kFrame))
            peak = std::max(peak, label->transform()->localScale().x);
        EXPECT_GT(peak, 1.3f);
        world.Step(kFrame);
        EXPECT_FLOAT_EQ(label->transform()->localScale().x, 1);
        // The speed, unchanged, keeps the plain colour.
        EXPECT_EQ(h->speedText->color.b, 1);
    });
}

engine::Rect Bounds(Horse* h, const char* badge) {
    return h->transform()
        ->Find(badge)
        ->gameObject()
        ->GetComponent<engine::SpriteRenderer>()
        ->bounds();
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

TEST(BoardMarks, TwoHorsesOnOneSpotMoveTheirBadgesApartAndBackWhenTheyPart) {
    Play([](engine::World& world, BoardMarks& marks, RoadManager& manager) {
        // Lane 4's equal horses, put on one spot before they meet, bodies over each other (each
        // horse's badges stand at its tail, so their columns coincide): they lock there.
        Road* lane = manager.GetRoad(4);
        Horse* a = lane->GetHorse(Team::A);
        Horse* b = lane->GetHorse(Team::B);
        world.Step(kFrame);
        const engine::Vec3 home = b->transform()->position();
        std::vector<engine::Vec3> column;
        for (Horse* h : {a, b})
            for (const char* badge : {"Sprite/Damage", "Sprite/Speed"})
                column.push_back(h->transform()->Find(badge)->localPosition());
        const float apart = b->transform()->Find("Sprite/Damage")->position().x -
                            a->transform()->Find("Sprite/Damage")->position().x;
        b->transform()->SetPosition({home.x - apart, home.y, home.z});
        ASSERT_TRUE(StepUntil(
            world, [&] { return lane->stalemated; }, 1));
        // Within the move's time the badges are in their rows: no two of the four overlap, and
        // A's row is above B's.
        StepUntil(
            world, [&] { return marks.MeetOf(*a) == 1 && marks.MeetOf(*b) == 1; },
            BoardMarks::kMeetSeconds + 0.1);
        ASSERT_EQ(marks.MeetOf(*a), 1);
        ASSERT_EQ(marks.MeetOf(*b), 1);
        std::vector<engine::Rect> rects;
        for (Horse* h : {a, b})
            for (const char* badge : {"Sprite/Damage", "Sprite/Speed"})
                rects.push_back(Bounds(h, badge));
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(Overlap(rects[i], rects[j])) << i << " and " << j;
        EXPECT_GT(rects[0].y, rects[2].yMax());
        // The labels went with their badges.
        engine::Vec3 label = a->damageText->transform()->position();
        EXPECT_NEAR(label.x, rects[0].center().x, 0.01f);
        EXPECT_NEAR(label.y, rects[0].center().y, 0.01f);

        // Parted again: each badge back in its column, where it was.
        b->transform()->SetPosition(home);
        for (int i = 0; i < 30; ++i) world.Step(kFrame);
        EXPECT_EQ(marks.MeetOf(*a), 0);
        std::size_t k = 0;
        for (Horse* h : {a, b})
            for (const char* badge : {"Sprite/Damage", "Sprite/Speed"}) {
                engine::Vec3 p = h->transform()->Find(badge)->localPosition();
                EXPECT_NEAR(p.x, column[k].x, 1e-4f);
                EXPECT_NEAR(p.y, column[k].y, 1e-4f);
                ++k;
            }
    });
}

TEST(BoardMarks, AKillFlashesFloatsItsWordAndTheDeadHorseFadesInsideItsLane) {
    Play([](engine::World& world, BoardMarks& marks, RoadManager& manager) {
        Road* lane = manager.GetRoad(1);
        Horse* dead = lane->GetHorse(Team::A);
        ASSERT_TRUE(StepUntil(
            world, [&] { return dead->HasStatus(EStatus::Die); }, 4));
        world.Step(kFrame);
        EXPECT_EQ(Count(marks, Kind::Flash), 1);
        EXPECT_EQ(Count(marks, Kind::KillText), 1);
        const float laneY = lane->transform()->position().y;
        // Every frame of the fly-away: once outside its lane's band (half a lane, 0.68), nothing
        // of the horse shows.
        for (int i = 0; i < 60; ++i, world.Step(kFrame)) {
            float rise = std::abs(dead->transform()->position().y - laneY);
            if (rise < 0.68f) continue;
            EXPECT_EQ(dead->IconAlpha(), 0) << "frame " << i;
            EXPECT_EQ(dead->damageText->color.a, 0) << "frame " << i;
        }
        // The flash is short; the word stays a little longer; both go.
        EXPECT_EQ(Count(marks, Kind::Flash), 0);
        StepUntil(
            world, [&] { return Count(marks, Kind::KillText) == 0; }, 1);
        EXPECT_EQ(Count(marks, Kind::KillText), 0);
    });
}

TEST(BoardMarks, ATieShowsALockAndAScoreFloatsAndPulsesItsPlate) {
    Play([](engine::World& world, BoardMarks& marks, RoadManager& manager) {
        Road* tie = manager.GetRoad(4);
        EXPECT_EQ(marks.LockOf(*tie), nullptr);
        ASSERT_TRUE(StepUntil(
            world, [&] { return tie->stalemated; }, 8));
        world.Step(kFrame);
        EXPECT_NE(marks.LockOf(*tie), nullptr);
        EXPECT_EQ(marks.LockOf(*manager.GetRoad(3)), nullptr);

        auto* core = Services::ServiceLocator::Get<GameCore>();
        // B's 荒原豚, having won lane 1, scores first; then A's horse on lane 3 (with B's winner
        // of lane 2 in the same moment).
        ASSERT_TRUE(StepUntil(
            world, [&] { return core->GetScore(Team::B) == 1; }, 8));
        world.Step(kFrame);
        EXPECT_EQ(Count(marks, Kind::ScoreText), 1);
        EXPECT_GT(marks.scorePlateB->localScale().x, 1);
        EXPECT_EQ(marks.scorePlateA->localScale().x, 1);
        ASSERT_TRUE(StepUntil(
            world, [&] { return core->GetScore(Team::A) == 1; }, 8));
        world.Step(kFrame);
        ASSERT_GE(Count(marks, Kind::ScoreText), 1);
        ASSERT_GE(Count(marks, Kind::PlatePulse), 1);
        engine::Transform* plate = marks.scorePlateA.get();
        ASSERT_NE(plate, nullptr);
        std::vector<engine::Ref<engine::GameObject>> pops;
        for (const auto& e : marks.effects())
            if (e.kind == Kind::ScoreText) pops.push_back(e.obj);

        // Paused, nothing moves on: the plate keeps its size and the text its age.
        for (int i = 0; i < 10; ++i) world.Step(kFrame);
        const float pulsing = plate->localScale().x;
        EXPECT_GT(pulsing, 1.05f);
        engine::Time::SetTimeScale(0);
        for (int i = 0; i < 120; ++i) world.Step(kFrame);
        EXPECT_FLOAT_EQ(plate->localScale().x, pulsing);
        for (const auto& pop : pops) EXPECT_TRUE(pop) << "a floating score ended while paused";
        engine::Time::SetTimeScale(1);
        // The rest of the plate's half-second pulse, then its own size again (the last lanes
        // end with this score, and 0.7 s later the end scene replaces the match).
        engine::Ref<engine::Transform> plateRef = plate;
        EXPECT_TRUE(StepUntil(
            world, [&] { return plateRef && plateRef->localScale().x == 1; }, 0.4));
    });
}

// What the marks measure from placements (a tie's lock between the noses, a dead horse's fade
// by its height over its lane) is measured again whenever one of those placements moves, after
// frames in which none did.
TEST(BoardMarks, ALockAndAFadeFollowTheHorsesAndTheLaneWhenTheyMove) {
    Play([](engine::World& world, BoardMarks& marks, RoadManager& manager) {
        Road* tie = manager.GetRoad(4);
        Road* lost = manager.GetRoad(1);
        Horse* dead = lost->GetHorse(Team::A);
        ASSERT_TRUE(StepUntil(
            world, [&] { return tie->stalemated && dead->HasStatus(EStatus::Die); }, 8));
        // The fly-away is over and everything stands still for a while.
        for (int i = 0; i < 60; ++i) world.Step(kFrame);
        Horse* a = tie->GetHorse(Team::A);
        Horse* b = tie->GetHorse(Team::B);
        auto lockAt = [&] {
            engine::GameObject* lock = marks.LockOf(*tie);
            return lock ? lock->transform()->position() : engine::Vec3{};
        };
        auto expectLockBetween = [&](const char* after) {
            SCOPED_TRACE(after);
            const engine::Vec3 at = lockAt();
            EXPECT_FLOAT_EQ(at.x,
                            (a->transform()->position().x + b->transform()->position().x) / 2);
            EXPECT_FLOAT_EQ(at.y, tie->transform()->position().y);
        };
        auto expectFade = [&](const char* after) {
            SCOPED_TRACE(after);
            const float rise =
                std::abs(dead->transform()->position().y - lost->transform()->position().y);
            EXPECT_FLOAT_EQ(dead->IconAlpha(), std::clamp(1 - rise / 0.6f, 0.0f, 1.0f));
        };
        ASSERT_NE(marks.LockOf(*tie), nullptr);
        expectLockBetween("at rest");
        expectFade("at rest");

        const engine::Vec3 nose = b->transform()->position();
        b->transform()->SetPosition({nose.x + 0.5f, nose.y, nose.z});
        world.Step(kFrame);
        expectLockBetween("a horse moved");

        const engine::Vec3 lane = tie->transform()->position();
        tie->transform()->SetPosition({lane.x, lane.y + 0.3f, lane.z});
        world.Step(kFrame);
        expectLockBetween("the lane moved");

        // The dead horse brought back down to a third of the fade's height over its lane, then
        // the lane moved up under it.
        const float laneY = lost->transform()->position().y;
        const engine::Vec3 fell = dead->transform()->position();
        dead->transform()->SetPosition({fell.x, laneY + 0.2f, fell.z});
        world.Step(kFrame);
        expectFade("the horse moved");
        EXPECT_GT(dead->IconAlpha(), 0.5f);
        const engine::Vec3 deadLane = lost->transform()->position();
        lost->transform()->SetPosition({deadLane.x, deadLane.y + 0.1f, deadLane.z});
        world.Step(kFrame);
        expectFade("its lane moved");
    });
}

// The marks keep what they looked up and showed, and redo it only when something changed: on a
// board at rest, a number that changes (nothing else does) must still show in that same frame,
// and a badge replaced under a horse must be the one that is drawn on.
TEST(BoardMarks, OnABoardAtRestAChangedNumberShowsInTheSameFrame) {
    Play(
        [](engine::World& world, BoardMarks& marks, RoadManager& manager) {
            // B's horse: it shows its face (A's may still lie face down).
            Horse* h = manager.GetRoad(2)->GetHorse(Team::B);
            ASSERT_NE(h, nullptr);
            engine::Text* label = h->damageText.get();
            engine::Transform* badge = h->transform()->Find("Sprite/Damage");
            for (int i = 0; i < 60; ++i) world.Step(kFrame);
            ASSERT_EQ(label->color.b, 1);
            ASSERT_EQ(badge->localScale().x, 1);

            // From its base value to two above it (a "+2"), then to three below (a "-5").
            struct Case {
                int by;
                engine::Rgba colour;
                const char* pop;
            };
            for (const Case& c :
                 {Case{2, BoardMarks::kRaised, "+2"}, Case{-3, BoardMarks::kLowered, "-5"}}) {
                SCOPED_TRACE(c.pop);
                h->damage = h->oriDamage + c.by;
                h->ResetText();
                world.Step(kFrame);
                EXPECT_EQ(label->color.r, c.colour.r);
                EXPECT_EQ(label->color.b, c.colour.b);
                EXPECT_GT(badge->localScale().x, 1);
                EXPECT_GT(label->transform()->localScale().x, 1);
                bool popped = false;
                for (const auto& e : marks.effects())
                    if (e.kind == Kind::NumberText && e.target.get() == h->transform() && e.obj)
                        popped = popped || e.obj->transform()
                                                   ->Find("Text")
                                                   ->gameObject()
                                                   ->GetComponent<engine::Text>()
                                                   ->text() == c.pop;
                EXPECT_TRUE(popped);
                // The pulse ends and the badge rests at its own size again.
                for (int i = 0; i < 60; ++i) world.Step(kFrame);
                EXPECT_EQ(badge->localScale().x, 1);
            }
            h->damage = h->oriDamage;
            h->ResetText();
            world.Step(kFrame);
            EXPECT_EQ(label->color.b, 1);

            // A status that freezes the horse shows its icon in the frame it comes, and the
            // icon goes in the frame the status goes.
            engine::Transform* frozen = h->transform()->Find("Marks/MarkFrozen");
            ASSERT_NE(frozen, nullptr);
            EXPECT_FALSE(frozen->gameObject()->activeSelf());
            ASSERT_TRUE(h->AddStatus(EStatus::Freeze));
            world.Step(kFrame);
            EXPECT_TRUE(frozen->gameObject()->activeSelf());
            // A fade of the horse's own (its icon's alpha, which no stamp follows) takes the
            // icon away while it lies half seen, and brings it back once it shows again.
            for (int i = 0; i < 3; ++i) world.Step(kFrame);
            engine::SpriteRenderer* icon = h->iconSr.get();
            ASSERT_NE(icon, nullptr);
            icon->color.a = 0.5f;
            world.Step(kFrame);
            EXPECT_FALSE(frozen->gameObject()->activeSelf());
            icon->color.a = 1;
            world.Step(kFrame);
            EXPECT_TRUE(frozen->gameObject()->activeSelf());
            h->RemoveStatus(EStatus::Freeze);
            world.Step(kFrame);
            EXPECT_FALSE(frozen->gameObject()->activeSelf());
            // So does a silencing, which lives on the horse's skill.
            engine::Transform* silenced = h->transform()->Find("Marks/MarkSilenced");
            Skill* skill = h->skill.get();
            ASSERT_TRUE(silenced && skill);
            skill->silented = true;
            world.Step(kFrame);
            EXPECT_TRUE(silenced->gameObject()->activeSelf());
            skill->silented = false;
            world.Step(kFrame);
            EXPECT_FALSE(silenced->gameObject()->activeSelf());
        },
        kShopping);
}

TEST(BoardMarks, ABadgeReplacedUnderAHorseIsTheOneThatPulses) {
    Play(
        [](engine::World& world, BoardMarks&, RoadManager& manager) {
            Horse* h = manager.GetRoad(2)->GetHorse(Team::B);
            ASSERT_NE(h, nullptr);
            for (int i = 0; i < 10; ++i) world.Step(kFrame);
            engine::Transform* sprites = h->transform()->Find("Sprite");
            engine::Transform* old = sprites->Find("Damage");
            // A new badge under the same name takes the old one's place, which goes.
            engine::GameObject* fresh = engine::GameObject::Create("Damage", sprites);
            fresh->AddComponent<engine::SpriteRenderer>();
            fresh->transform()->SetLocalPosition(old->localPosition());
            engine::GameObject::Destroy(old->gameObject());
            world.Step(kFrame);  // the old one is freed at the end of this frame
            ASSERT_EQ(sprites->Find("Damage"), fresh->transform());
            world.Step(kFrame);
            EXPECT_EQ(fresh->transform()->localScale().x, 1);
            h->damage += 1;
            h->ResetText();
            world.Step(kFrame);
            EXPECT_GT(fresh->transform()->localScale().x, 1);
            for (int i = 0; i < 60; ++i) world.Step(kFrame);
            EXPECT_EQ(fresh->transform()->localScale().x, 1);
        },
        kShopping);
}

TEST(BoardMarks, ANewHorseOnAFreedEndGetsMarksOfItsOwn) {
    Play(
        [](engine::World& world, BoardMarks& marks, RoadManager& manager) {
            Road* lane = manager.GetRoad(2);
            Horse* old = lane->GetHorse(Team::B);
            ASSERT_NE(old, nullptr);
            for (int i = 0; i < 10; ++i) world.Step(kFrame);
            const EHorse kind = old->type;
            engine::Transform* holder = old->transform()->parent();
            engine::GameObject::Destroy(old->gameObject());
            world.Step(kFrame);  // freed: the end is free again
            ASSERT_EQ(lane->GetHorse(Team::B), nullptr);

            // The same kind again, made now (perhaps where the old one lay) and put on that end.
            auto* factory = Services::ServiceLocator::Get<HorseFactory>();
            ASSERT_NE(factory, nullptr);
            engine::GameObject* obj =
                engine::GameObject::Instantiate(*factory->GetHorseObj(kind), holder);
            Horse* fresh = obj->GetComponent<Horse>();
            fresh->SetTeam(Team::B);
            ASSERT_TRUE(lane->SetHorse(fresh));
            world.Step(kFrame);
            engine::Transform* frozen = fresh->transform()->Find("Marks/MarkFrozen");
            ASSERT_NE(frozen, nullptr) << "the new horse has no marks of its own";
            EXPECT_FALSE(frozen->gameObject()->activeSelf());
            EXPECT_EQ(marks.MeetOf(*fresh), 0);
            ASSERT_TRUE(fresh->AddStatus(EStatus::Freeze));
            world.Step(kFrame);
            EXPECT_TRUE(frozen->gameObject()->activeSelf());
            fresh->damage = fresh->oriDamage + 1;
            fresh->ResetText();
            world.Step(kFrame);
            EXPECT_EQ(fresh->damageText->color.b, BoardMarks::kRaised.b);
            EXPECT_GT(fresh->transform()->Find("Sprite/Damage")->localScale().x, 1);
        },
        kShopping);
}

}  // namespace

// One lane: placement, movement, meetings settled by damage, the lady's pass, arrival scoring.
#include <gtest/gtest.h>

#include <cmath>

#include "Board.h"

using battle_test::Board;

namespace {
int LogCount(Board& b, const std::string& prefix) {
    int n = 0;
    // Searching backwards from position 0 can match only at position 0, which makes this a
    // starts-with test; the prefix further inside a line does not count.
    for (auto& e : b.runner.log().entries) n += e.text.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}
}  // namespace

TEST(Road, LaneNumberComesFromTheObjectName) {
    Board b(0);
    struct Case {
        const char* name;
        int num;  // 0: not a lane name
    };
    // The whole rest of the name must be a number: "Road 3a" is refused rather than read as 3, and
    // so is "Road " with nothing after it.
    for (const Case& c : {Case{"Road 3", 3}, Case{"Road 12", 12}, Case{"Lane 3", 0},
                          Case{"Road x", 0}, Case{"Road 3a", 0}, Case{"Road ", 0}}) {
        SCOPED_TRACE(c.name);
        engine::GameObject* obj = engine::GameObject::Create(c.name);
        // Both end markers exist before the component is added, so in the failing cases the name
        // is the only thing wrong.
        engine::GameObject::Create("LeftStart", obj->transform());
        engine::GameObject::Create("RightStart", obj->transform());
        Road* road = obj->AddComponent<Road>();
        // The refusal is expected from asking for the number, not from adding the component.
        if (c.num)
            EXPECT_EQ(road->num(), c.num);
        else
            EXPECT_THROW(road->num(), std::invalid_argument);
    }
}

TEST(Road, DisplacementInSinglePrecisionTowardsTheOtherEnd) {
    Board b(1, 10);
    Road* r = b.lane(1);
    // The brackets fix the order of the float operations: length / 20, times the time step, times
    // the speed, here 0.5 * 0.02 * 3 = 0.03. The comparisons below are exact, so another order
    // could differ in the last bit and fail.
    const float len = ((10.0f / 20) * 0.02f) * 3.0f;
    EXPECT_EQ(r->CalcVec(Team::A, 0.02f, 3), (engine::Vec2{len, 0}));
    EXPECT_EQ(r->CalcVec(Team::B, 0.02f, 3), (engine::Vec2{-len, 0}));
    // Team::None moves like B, towards the left end.
    EXPECT_EQ(r->CalcVec(Team::None, 0.02f, 3), (engine::Vec2{-len, 0}));
    // A negative speed is not clamped: at -2, A's horse steps back by about 0.02.
    EXPECT_EQ(r->CalcVec(Team::A, 0.02f, -2).x, -((10.0f / 20) * 0.02f) * 2.0f);
}

TEST(Road, TheLengthFollowsTheMarkersAndEveryParentAboveThem) {
    Board b(1, 10);
    Road* r = b.lane(1);
    engine::Transform* lane = r->transform();
    engine::Transform* right = lane->Find("RightStart");
    ASSERT_NE(right, nullptr);
    EXPECT_FLOAT_EQ(r->roadLength(), 10);
    EXPECT_FLOAT_EQ(r->roadLength(), 10);  // asked again with nothing moved

    right->SetLocalPosition({6, 0, 0});
    EXPECT_FLOAT_EQ(r->roadLength(), 6);
    // The length is measured in world units, so the lane's own scale counts: 6 * 2 = 12.
    lane->SetLocalScale({2, 1, 1});
    EXPECT_FLOAT_EQ(r->roadLength(), 12);

    // Under parents, five levels deep: a change at the top still counts.
    engine::Transform* top = engine::GameObject::Create("Top")->transform();
    engine::Transform* under = top;
    // Each new object becomes the parent of the next, so the lane ends up below Top and five
    // levels.
    for (int i = 0; i < 5; ++i) under = engine::GameObject::Create("Level", under)->transform();
    lane->SetParent(under, false);
    EXPECT_FLOAT_EQ(r->roadLength(), 12);
    // Only the topmost object changes, yet the length must follow: 12 * 0.5 = 6.
    top->SetLocalScale({0.5f, 1, 1});
    EXPECT_FLOAT_EQ(r->roadLength(), 6);
    EXPECT_FLOAT_EQ(r->roadLength(), r->rightPos().x - r->leftPos().x);

    // One level up: a parent's move still counts.
    lane->SetParent(top->GetChild(0), false);
    EXPECT_FLOAT_EQ(r->roadLength(), 6);
    // The marker's 6 times the lane's scale 2 times the new 3 gives 36.
    top->SetLocalScale({3, 1, 1});
    EXPECT_FLOAT_EQ(r->roadLength(), 36);
    // The length is signed, right end minus left end. It is compared with a tolerance here because
    // the rotation brings rounding with it.
    lane->SetLocalRotation(180);  // turned: B's end now lies left of A's
    EXPECT_NEAR(r->roadLength(), -36, 1e-4);
    lane->SetLocalRotation(0);
    EXPECT_FLOAT_EQ(r->roadLength(), 36);
}

TEST(Road, TheLengthFollowsAMarkerMovedToAnotherParentAndOneThatIsGone) {
    Board b(1, 10);
    Road* r = b.lane(1);
    engine::Transform* right = r->transform()->Find("RightStart");
    ASSERT_NE(right, nullptr);
    EXPECT_FLOAT_EQ(r->roadLength(), 10);
    // Under a parent that was never read through: its moves count from then on.
    engine::Transform* holder = engine::GameObject::Create("Holder")->transform();
    holder->SetLocalPosition({4, 0, 0});
    // The marker keeps its local x of 10 under the new parent, so the holder's 4 makes 14 and its
    // later -2 makes 8.
    right->SetParent(holder, false);
    EXPECT_FLOAT_EQ(r->roadLength(), 14);
    holder->SetLocalPosition({-2, 0, 0});
    EXPECT_FLOAT_EQ(r->roadLength(), 8);
    // Freed with its parent: the lane measures from a missing end, as it reads one.
    engine::GameObject::Destroy(holder->gameObject());
    // The frame lets the destruction take effect before the lane is measured again.
    b.runner.Frame();
    EXPECT_FLOAT_EQ(r->roadLength(), r->rightPos().x - r->leftPos().x);
    EXPECT_FLOAT_EQ(r->rightPos().x, 0);
}

TEST(Road, PuttingAHorse) {
    Board b(1, 10);
    b.core->ifAI = true;  // no face-down horses here
    Road* r = b.lane(1);
    // Make only creates the horse, while Put also places it. The test needs the two apart so that
    // it can look at what SetHorse itself returns.
    Horse* a = b.Make(Team::A, EHorse::初级骑士, 2, 2);
    auto* probe = b.Probe(a);
    ASSERT_TRUE(r->SetHorse(a));
    EXPECT_EQ(r->GetHorse(Team::A), a);
    EXPECT_EQ(a->locateRoad.get(), r);
    EXPECT_EQ(a->transform()->position(), (engine::Vec3{0, -2, 0}));
    EXPECT_FALSE(a->iconSr->flipX);
    EXPECT_EQ(probe->puts, 1);
    EXPECT_EQ(r->onput->playCount(), 1);
    // A successful placement also passes the turn in the shop, so each placed horse adds one
    // round.
    EXPECT_EQ(b.shop->rounds, 1);
    EXPECT_FALSE(a->ifHiding);

    // An occupied end refuses: no sound, no turn passed.
    Horse* again = b.Make(Team::A, EHorse::中级骑士, 3, 2);
    EXPECT_FALSE(r->SetHorse(again));
    EXPECT_EQ(r->GetHorse(Team::A), a);
    EXPECT_EQ(r->onput->playCount(), 1);
    EXPECT_EQ(b.shop->rounds, 1);

    Horse* bh = b.Put(1, Team::B, EHorse::中级骑士, 3, 2);
    EXPECT_EQ(bh->transform()->position(), (engine::Vec3{10, -2, 0}));
    // B's horse stands at the right end and is mirrored to face A.
    EXPECT_TRUE(bh->iconSr->flipX);
    EXPECT_EQ(b.shop->rounds, 2);

    Horse* none = b.Make(Team::None, EHorse::初级骑士, 2, 2);
    // A horse without a team has no end to stand on. That throws, unlike an occupied end, which
    // returns false, and it must happen before the turn is passed: the rounds stay at 2.
    EXPECT_THROW(r->SetHorse(none), std::out_of_range);
    EXPECT_EQ(b.shop->rounds, 2);
}

TEST(Road, OnlyTwoPeopleOnOneDeviceHideTeamAsHorse) {
    struct Case {
        bool ifAI, ifRandom;
        Team team;
        bool hidden;
    };
    // Team A hides only when both flags are off. Either flag alone is enough to keep its horse
    // face up, and B's horse shows even with both off.
    for (const Case& c : {Case{false, false, Team::A, true}, Case{false, false, Team::B, false},
                          Case{true, false, Team::A, false}, Case{false, true, Team::A, false}}) {
        SCOPED_TRACE(::testing::Message() << c.ifAI << c.ifRandom << ToText(c.team));
        Board b(1);
        // Both flags are set before Put, since the test reads the hidden state that placing the
        // horse leaves behind.
        b.core->ifAI = c.ifAI;
        b.core->_ifRandom = c.ifRandom;
        Horse* h = b.Put(1, c.team, EHorse::初级骑士, 2, 2);
        EXPECT_EQ(h->ifHiding, c.hidden);
    }
}

TEST(Road, HalosShowOnlyOnFreeEnds) {
    Board b(1);
    Road* r = b.lane(1);
    engine::GameObject* haloA = r->GetInfo(Team::A)->halo.get();
    engine::GameObject* haloB = r->GetInfo(Team::B)->halo.get();
    ASSERT_NE(haloA, nullptr);
    b.Put(1, Team::B, EHorse::初级骑士, 2, 2);
    r->ShowHalo(Team::A);
    // Asking for the halo of an occupied end is allowed and simply leaves it off.
    r->ShowHalo(Team::B);
    EXPECT_TRUE(haloA->activeSelf());
    EXPECT_FALSE(haloB->activeSelf());
    r->HideHalo(Team::A);
    EXPECT_FALSE(haloA->activeSelf());
}

TEST(Road, ALoneHorseOfSpeedTwoCrossesATenUnitLaneInTenSeconds) {
    Board b(1, 10);
    Road* r = b.lane(1);
    EXPECT_TRUE(r->end());  // no horse: ended from the start
    Horse* a = b.Put(1, Team::A, EHorse::初级骑士, 2, 2);
    EXPECT_FALSE(r->end());
    b.StartFight();
    // Speed 2 on ten units is 10 / 20 * 2 = 1 unit a second, so 9.9 s bring the horse to about
    // 9.9. The tolerance of 0.05 is worth about three frames of walking.
    b.runner.RunSeconds(9.9);
    EXPECT_EQ(b.Score(Team::A), 0);
    EXPECT_NEAR(b.X(a), 9.9f, 0.05f);
    ASSERT_TRUE(b.runner.RunUntil([&] { return b.Score(Team::A) > 0; }, 30));
    EXPECT_EQ(b.Score(Team::A), 1);
    EXPECT_TRUE(r->end());
    EXPECT_TRUE(a->HasStatus(EStatus::End));
    EXPECT_EQ(r->onwin->playCount(), 1);
    ASSERT_EQ(LogCount(b, "A Win At "), 1);
    for (auto& e : b.runner.log().entries)
        if (e.text.rfind("A Win At ", 0) == 0) {
            // "A Win At " is nine characters long; what follows is the arrival time in seconds.
            EXPECT_NEAR(std::stod(e.text.substr(9)), 10.0, 0.05);
        }
    EXPECT_EQ(b.winners, std::vector<Team>{Team::A});
}

TEST(Road, EqualDamageLocksBothUntilAStatusBreaksTheTie) {
    Board b(2, 10);
    Horse* a = b.Put(1, Team::A, EHorse::中级骑士, 3, 2);
    Horse* bh = b.Put(1, Team::B, EHorse::中级骑士, 3, 2);
    b.Put(2, Team::A, EHorse::初级骑士, 1, 1);  // keeps the fight going meanwhile
    Road* r = b.lane(1);
    b.StartFight();
    // Each horse walks 1 unit a second, so they meet in the middle after about 5 s, within the 400
    // frames allowed.
    ASSERT_TRUE(b.runner.RunUntil([&] { return r->stalemated; }, 400));
    EXPECT_TRUE(r->end());
    // The positions are kept to be compared exactly: a held horse must not creep at all, not even
    // by a rounding error.
    float xa = b.X(a), xb = b.X(bh);
    b.runner.RunSeconds(2);
    EXPECT_EQ(b.X(a), xa);
    EXPECT_EQ(b.X(bh), xb);
    EXPECT_EQ(r->onhit->playCount(), 1);  // once per tie, not once per step
    EXPECT_EQ(b.Score(Team::A) + b.Score(Team::B), 0);

    // Storm adds 2 damage and is not temporary, so B now stands at 5 against 3 and the next step
    // settles the meeting.
    bh->AddStatus(EStatus::Storm);
    b.runner.Frame();
    EXPECT_FALSE(r->stalemated);
    EXPECT_TRUE(a->HasStatus(EStatus::Die));
    // A tied lane counts as ended, but that is taken back once the tie breaks: B's horse still has
    // about five units to walk.
    EXPECT_FALSE(r->end());
    ASSERT_TRUE(b.runner.RunUntil([&] { return b.Score(Team::B) > 0; }, 400));
    // The loser never receives End, so it cannot score later either.
    EXPECT_FALSE(a->HasStatus(EStatus::End));
    EXPECT_EQ(b.Score(Team::A), 0);
}

// A tie holds both horses, but anything else may still carry one off: moved past the far end,
// directly or with its parent, it arrives and scores.
TEST(Road, AHorseHeldInATieThatIsCarriedPastTheEndArrives) {
    for (bool byParent : {false, true}) {
        SCOPED_TRACE(byParent ? "its parent moved" : "the horse moved");
        Board b(2, 10);
        Horse* a = b.Put(1, Team::A, EHorse::中级骑士, 3, 2);
        b.Put(1, Team::B, EHorse::中级骑士, 3, 2);
        b.Put(2, Team::A, EHorse::初级骑士, 1, 1);  // keeps the fight going meanwhile
        Road* r = b.lane(1);
        b.StartFight();
        ASSERT_TRUE(b.runner.RunUntil([&] { return r->stalemated; }, 400));
        // Half a second in the tie shows that being held does not score by itself; the point below
        // can come only from the move.
        b.runner.RunSeconds(0.5);
        EXPECT_EQ(b.Score(Team::A), 0);
        engine::Transform* moved = byParent ? a->transform()->parent() : a->transform();
        ASSERT_NE(moved, nullptr);
        // Twenty units are twice the lane's length, so the horse is past the far end wherever it
        // was held. One step must notice this even though the tied lane already counts as ended.
        moved->Translate({20, 0, 0});
        b.runner.Frame();
        EXPECT_TRUE(a->HasStatus(EStatus::End));
        // The parent carries lane 2's horse of A too.
        EXPECT_EQ(b.Score(Team::A), byParent ? 2 : 1);
    }
}

TEST(Road, TheWinnersKillHookRunsBeforeTheLosersDeathAndDeathAfterDie) {
    Board b(1, 10);
    Horse* a = b.Put(1, Team::A, EHorse::高级骑士, 5, 2);
    Horse* bh = b.Put(1, Team::B, EHorse::中级骑士, 3, 2);
    b.Probe(a);
    b.Probe(bh);
    b.StartFight();
    ASSERT_TRUE(b.runner.RunUntil([&] { return bh->HasStatus(EStatus::Die); }, 400));
    // Both probes write to one journal, which is what shows the order between the two horses. The
    // kill hook receives the damage difference, 5 - 3 = 2, and the death hook already finds Die on
    // its horse.
    EXPECT_EQ(b.journal,
              (std::vector<std::string>{"A start", "B start", "A kill:2", "B death:dead"}));
    EXPECT_EQ(bh->GetComponent<engine::AudioSource>()->playCount(), 1);
}

// A damage difference beyond the 32-bit range reaches the winner's kill hook saturated, not
// wrapped to a negative overflow.
TEST(Road, AHugeDamageDifferenceSaturates) {
    Board b(1, 10);
    // INT32_MAX minus -5 is 2147483652, five above the largest 32-bit value; wrapped, it would
    // come out as -2147483644.
    Horse* a = b.Put(1, Team::A, EHorse::高级骑士, INT32_MAX, 2);
    Horse* bh = b.Put(1, Team::B, EHorse::中级骑士, -5, 2);
    b.Probe(a);
    b.StartFight();
    ASSERT_TRUE(b.runner.RunUntil([&] { return bh->HasStatus(EStatus::Die); }, 400));
    // Only A has a probe, so entry 0 is its start and entry 1 its kill.
    EXPECT_EQ(b.journal[1], "A kill:2147483647");
}

TEST(Road, AnUnsilencedLadyPassesThroughAndOnlyTheFirstArrivalStepScores) {
    struct Case {
        const char* name;
        Team ladyTeam;
        int ladySpeed, otherSpeed;
        int scoreLady, scoreOther;
    };
    // Equal speeds arrive in the same step and both score. Otherwise the slower horse comes in a
    // later step and gets nothing: at speeds 4 and 2 that is about 5 s against 10 s.
    const Case cases[] = {
        {"same speed: both arrive in one step", Team::A, 2, 2, 1, 1},
        {"lady faster", Team::A, 4, 2, 1, 0},
        {"lady slower", Team::A, 2, 4, 0, 1},
        {"lady on B, same speed", Team::B, 3, 3, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board b(2, 10);
        Team other = OpponentTeam(c.ladyTeam);
        Horse* lady = b.Put(1, c.ladyTeam, EHorse::淑女, 1, c.ladySpeed);
        // Damage 6 against 1 would kill the lady in an ordinary meeting, so her survival shows
        // that no fight took place.
        Horse* knight = b.Put(1, other, EHorse::灯笼圆盾, 6, c.otherSpeed);
        // Lane 2 runs on until both have arrived, and scores nothing itself.
        b.Put(2, Team::A, EHorse::初级骑士, 1, 1)->score = 0;
        b.StartFight();
        // Lane 2 at speed 1 needs about 20 s, or 1200 frames, so the limit is set well above that.
        ASSERT_TRUE(b.runner.RunUntil([&] { return !b.manager->IfStart(); }, 2000));
        EXPECT_TRUE(lady->HasStatus(EStatus::End));
        // The late horse still gets End, although it adds nothing to the score.
        EXPECT_TRUE(knight->HasStatus(EStatus::End));
        EXPECT_FALSE(lady->HasStatus(EStatus::Die));
        EXPECT_FALSE(knight->HasStatus(EStatus::Die));
        EXPECT_EQ(b.Score(c.ladyTeam), c.scoreLady);
        EXPECT_EQ(b.Score(other), c.scoreOther);
    }
}

TEST(Road, ALadyFacingAnExecutionerIsSilencedAndFights) {
    Board b(3, 10);
    Horse* lady = b.Put(1, Team::A, EHorse::淑女, 1, 3);
    Horse* exec = b.Put(1, Team::B, EHorse::刽子手, 3, 2);
    // Lane 2: a lady next to the executioner's lane, facing a knight.
    Horse* free = b.Put(2, Team::A, EHorse::淑女, 1, 3);
    Horse* knight = b.Put(2, Team::B, EHorse::灯笼圆盾, 6, 3);
    b.Put(3, Team::A, EHorse::初级骑士, 1, 1);
    b.StartFight();
    // Silencing is settled by StartFight itself, before the first logic step. It reaches only the
    // lady who faces the executioner, not the one in the next lane.
    EXPECT_TRUE(lady->skill->silented);
    EXPECT_FALSE(exec->skill->silented);
    EXPECT_FALSE(free->skill->silented);
    EXPECT_EQ(b.runner.log().Count("Road 1: TeamA 淑女被沉默"), 1u);
    // Lane 1 closes at 1.5 + 1 = 2.5 units a second and meets after 4 s. Lane 2 closes at 3 and
    // crosses after about 3.3 s, so by 5 s its lady is near 7.5 and its knight near 2.5.
    b.runner.RunSeconds(5);
    // Silenced, she is an ordinary fighter and loses with 1 against 3.
    EXPECT_TRUE(lady->HasStatus(EStatus::Die));
    EXPECT_FALSE(exec->HasStatus(EStatus::Die));
    EXPECT_FALSE(free->HasStatus(EStatus::Die));
    EXPECT_FALSE(knight->HasStatus(EStatus::Die));
    EXPECT_GT(b.X(free), b.X(knight));  // passed each other
}

TEST(Road, FrozenHorsesStandStillUntilTheFreezeRunsOut) {
    Board b(1, 10);
    Horse* a = b.Put(1, Team::A, EHorse::初级骑士, 2, 2);
    b.StartFight();
    a->AddStatus(EStatus::Freeze);
    b.runner.RunSeconds(2.9);
    EXPECT_EQ(b.X(a), 0.0f);
    // The freeze turns temporary about 3 s after it was made and is then dropped by a logic step.
    // At 3.9 s the horse has walked for about 0.9 s at 1 unit a second, comfortably over the 0.5
    // asked for.
    b.runner.RunSeconds(1.0);
    EXPECT_FALSE(a->HasStatus(EStatus::Freeze));
    EXPECT_GT(b.X(a), 0.5f);
}

TEST(Road, AnArrivedHorseGetsEndOnceAndOnEndEveryStep) {
    Board b(2, 10);
    Horse* a = b.Put(1, Team::A, EHorse::荒原豚, 1, 10);
    auto* probe = b.Probe(a);
    b.Put(2, Team::A, EHorse::初级骑士, 1, 1);
    b.StartFight();
    ASSERT_TRUE(b.runner.RunUntil([&] { return a->HasStatus(EStatus::End); }, 200));
    int endsBefore = probe->ends;
    b.runner.Frames(30);
    // Thirty frames give thirty end calls, while the status itself must be on the horse just once.
    EXPECT_EQ(probe->ends, endsBefore + 30);
    int endCount = 0;
    for (auto& s : a->statuses) endCount += s->statusTag == EStatus::End;
    EXPECT_EQ(endCount, 1);
    EXPECT_EQ(b.Score(Team::A), 1);  // scored in its arrival step only
    EXPECT_EQ(LogCount(b, "A Win At "), 1);
}

TEST(Road, ADeadHorseThatFliesPastItsStartDoesNotArrive) {
    // The fly-away carries B's horse, killed near its own start, 12 units to the right: past the
    // far end of this 10-unit lane while the winner stands frozen short of it.
    Board b(1, 10);
    Horse* a = b.Put(1, Team::A, EHorse::狂豚, 5, 8);
    Horse* dead = b.Put(1, Team::B, EHorse::初级骑士, 1, 1);
    // Freezing the winner at the kill keeps it from arriving, which would end the fight while the
    // dead horse is still flying.
    b.Probe(a)->onKill = [a](int) { a->AddStatus(EStatus::Freeze); };
    b.StartFight();
    ASSERT_TRUE(b.runner.RunUntil([&] { return dead->HasStatus(EStatus::Die); }, 400));
    // Shorter than the 3 s freeze, so the winner is still held when the dead horse's position is
    // read.
    b.runner.RunSeconds(1.5);
    // B starts at x = 10, so this measures how far the dead horse is from its own start: at least
    // one whole lane length, the distance at which a living horse would have arrived.
    EXPECT_GE(std::abs(b.X(dead) - 10), 10.0f);
    EXPECT_FALSE(dead->HasStatus(EStatus::End));
    EXPECT_EQ(b.Score(Team::B), 0);
    ASSERT_TRUE(b.runner.RunUntil([&] { return !b.manager->IfStart(); }, 400));
    EXPECT_EQ(b.Score(Team::A), 1);
    EXPECT_EQ(b.Score(Team::B), 0);
}

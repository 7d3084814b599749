// The lane manager: lane order, the idle shopping phase, the five board-wide passes of a logic
// step, and the single end of the fight.
#include <gtest/gtest.h>

#include "Board.h"

using battle_test::Board;

TEST(RoadManager, LanesRegisteredInAnyOrderAreSortedByName) {
    // The last argument scrambles the lanes. A list left in registration order would fail at i =
    // 0, with lane 3 where lane 1 belongs.
    Board b(5, 10, {3, 1, 5, 2, 4});
    auto& roads = b.manager->GetRoads();
    ASSERT_EQ(roads.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(roads[i]->num(), i + 1);
    EXPECT_EQ(b.manager->GetRoad(1)->gameObject()->name(), "Road 1");
    EXPECT_EQ(b.manager->GetRoad(5)->num(), 5);
    // GetRoad takes the lane number, counted from 1, while GetRoads() is indexed from 0. A number
    // outside the board gives null instead of throwing.
    EXPECT_EQ(b.manager->GetRoad(0), nullptr);
    EXPECT_EQ(b.manager->GetRoad(6), nullptr);
    EXPECT_EQ(b.manager->GetRoad(-1), nullptr);
}

TEST(RoadManager, NothingMovesOrTicksBeforeTheFight) {
    Board b(2, 10);
    Horse* a = b.Put(1, Team::A, EHorse::初级骑士, 2, 2);
    auto* probe = b.Probe(a);
    // StartFight is not called, so two seconds of frames must leave even the probe's start count
    // at zero.
    b.runner.Frames(120);
    EXPECT_EQ(b.X(a), 0.0f);
    EXPECT_EQ(probe->ticks, 0);
    EXPECT_EQ(probe->starts, 0);
}

TEST(RoadManager, AFightWithoutHorsesEndsInTheFirstFrameAsADraw) {
    Board b(5, 10);
    b.StartFight();
    EXPECT_TRUE(b.manager->IfStart());
    // A lane without a horse counts as ended from the start, so the first logic step already finds
    // every lane done.
    b.runner.Frame();
    EXPECT_FALSE(b.manager->IfStart());
    b.runner.Frames(10);
    // Comparing the whole list checks the result and also that it was announced once; a repeat in
    // the ten extra frames would add a second entry.
    EXPECT_EQ(b.winners, std::vector<Team>{Team::None});
}

TEST(RoadManager, AnEndedLaneKeepsBeingSteppedUntilEveryLaneHasEnded) {
    Board b(2, 10);
    // On ten units, speed 10 makes 5 units a second and arrives after about 2 s. Speed 4 makes 2
    // units a second and needs about 5 s, which leaves a long stretch with only lane 1 ended.
    Horse* fast = b.Put(1, Team::A, EHorse::荒原豚, 1, 10);
    Horse* slow = b.Put(2, Team::B, EHorse::初级骑士, 1, 4);
    auto* fastProbe = b.Probe(fast);
    auto* slowProbe = b.Probe(slow);
    b.StartFight();
    ASSERT_TRUE(b.runner.RunUntil([&] { return fast->HasStatus(EStatus::End); }, 200));
    int ticks = fastProbe->ticks, ends = fastProbe->ends;
    b.runner.Frames(20);
    // Exactly one tick and one end call per frame: an ended lane still takes part in each logic
    // step while another lane runs.
    EXPECT_EQ(fastProbe->ticks, ticks + 20);
    EXPECT_EQ(fastProbe->ends, ends + 20);
    EXPECT_TRUE(b.manager->IfStart());

    ASSERT_TRUE(b.runner.RunUntil([&] { return !b.manager->IfStart(); }, 600));
    EXPECT_EQ(b.winners, std::vector<Team>{Team::None});  // 1 : 1
    // Over: nothing moves, nothing ticks, and the end is not announced again.
    float x = b.X(slow);
    int slowTicks = slowProbe->ticks;
    b.runner.Frames(30);
    EXPECT_EQ(b.X(slow), x);
    EXPECT_EQ(slowProbe->ticks, slowTicks);
    EXPECT_EQ(b.winners.size(), 1u);
}

TEST(RoadManager, ATieEndsTheFightWhenEveryOtherLaneHasEnded) {
    Board b(2, 10);
    b.Put(1, Team::A, EHorse::中级骑士, 3, 2);
    b.Put(1, Team::B, EHorse::中级骑士, 3, 2);
    // This horse arrives after about 2 s, while lane 1's pair closes at 2 units a second and meets
    // after about 5 s. The tie is therefore the last thing the fight waits for, and it scores for
    // neither team.
    b.Put(2, Team::B, EHorse::初级骑士, 2, 10);
    b.StartFight();
    ASSERT_TRUE(b.runner.RunUntil([&] { return !b.manager->IfStart(); }, 600));
    EXPECT_TRUE(b.lane(1)->stalemated);
    EXPECT_EQ(b.winners, std::vector<Team>{Team::B});
}

TEST(RoadManager, TemporaryStatusesCountInTheStepThatAddsThemAndGoAtTheNext) {
    // A skill on lane 2 lends lane 1's ally one damage in every step. Lane 1 fights before lane 2
    // is ticked in list order, so only board-wide passes let the loan decide lane 1's meeting.
    Board b(2, 10);
    Horse* a1 = b.Put(1, Team::A, EHorse::中级骑士, 3, 2);
    Horse* b1 = b.Put(1, Team::B, EHorse::中级骑士, 3, 2);
    Horse* lender = b.Put(2, Team::A, EHorse::初级骑士, 1, 1);
    bool lending = true;
    b.Probe(lender)->onTick = [&] {
        if (lending) a1->AddStatus(EStatus::Rush);
    };
    b.StartFight();
    b.runner.Frame();
    // 3 of its own plus 1 from Rush, already in the first step. Without the loan lane 1 would meet
    // at 3 against 3 and lock.
    EXPECT_EQ(a1->damage, 4);
    ASSERT_TRUE(b.runner.RunUntil([&] { return b1->HasStatus(EStatus::Die); }, 400));
    EXPECT_FALSE(b.lane(1)->stalemated);
    // A tie plays this sound, so zero plays confirm that the pair never locked, not even for one
    // step.
    EXPECT_EQ(b.lane(1)->onhit->playCount(), 0);
    int rushes = 0;
    for (auto& s : a1->statuses) rushes += s->statusTag == EStatus::Rush;
    EXPECT_EQ(rushes, 1);  // dropped and added again in every step, never piling up

    // The next step drops the last loan and nothing renews it, so damage falls back from 4 to 3.
    lending = false;
    b.runner.Frame();
    EXPECT_FALSE(a1->HasStatus(EStatus::Rush));
    EXPECT_EQ(a1->damage, 3);
}

TEST(RoadManager, BoardWideShowAndHalo) {
    Board b(3, 10);
    Horse* a = b.Put(2, Team::A, EHorse::初级骑士, 2, 2);  // two players: face down
    ASSERT_TRUE(a->ifHiding);
    b.manager->ShowAllHalo(Team::A);
    EXPECT_TRUE(b.lane(1)->GetInfo(Team::A)->halo->activeSelf());
    // Lane 2's A end is occupied, so the board-wide call passes over it. B's halos are left alone
    // because the call names one team.
    EXPECT_FALSE(b.lane(2)->GetInfo(Team::A)->halo->activeSelf());
    EXPECT_FALSE(b.lane(1)->GetInfo(Team::B)->halo->activeSelf());
    b.manager->HideAllHalo(Team::A);
    EXPECT_FALSE(b.lane(3)->GetInfo(Team::A)->halo->activeSelf());
    b.manager->ShowAllHorses();
    EXPECT_FALSE(a->ifHiding);
}

TEST(RoadManager, AFailingLookupAbandonsOneStepNotTheMatch) {
    Board b(1, 10);
    // The runner fails a test on any error line it was not told about, so the expected one is
    // named here.
    b.runner.ExpectError("RoadManager: logic step abandoned: 价格超出范围");
    Horse* a = b.Put(1, Team::A, EHorse::初级骑士, 2, 2);
    int throws = 1;
    b.Probe(a)->onTick = [&] {
        // The post-decrement makes only the first tick throw: 1 > 0 holds once, and the counter is
        // 0 or less from then on.
        if (throws-- > 0) b.horseFactory->GetHorsesByPrice(9);
    };
    b.StartFight();
    b.runner.Frame();
    EXPECT_TRUE(b.runner.log().Contains("RoadManager: logic step abandoned: 价格超出范围"));
    // The fight must still run to its normal end. Speed 2 needs about 600 frames for the lane, so
    // 800 leaves room for the lost step.
    ASSERT_TRUE(b.runner.RunUntil([&] { return !b.manager->IfStart(); }, 800));
    EXPECT_EQ(b.Score(Team::A), 1);
}

// The lane report's look at a lane: a horse looked at again is read afresh only when it changed,
// and what changed between two looks still reaches the lane's line.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "frontend/LaneReport.h"
#include "tests/battle/Board.h"

namespace {

TEST(LaneReport, WhatChangesBetweenLooksIsSeenAndTheKillKeepsThatStepsDamages) {
    battle_test::Board board;
    Horse* a = board.Plain(Team::A, 1, 2);
    Horse* b = board.Plain(Team::B, 1, 2);
    Road& lane = *board.lane(1);
    LaneLog log;
    lanereport::Observe(lane, log);
    lanereport::Observe(lane, log);  // nothing changed: the same log
    EXPECT_EQ(log.sides[0].damage, 2);
    EXPECT_FALSE(log.kill);

    // A's damage rises between looks, then B dies: the kill carries the damages of that look.
    a->AddStatus(EStatus::Storm);
    a->CalcDamageAndSpeed();
    lanereport::Observe(lane, log);
    EXPECT_EQ(log.sides[0].damage, 4);
    a->oriDamage = 5;  // a lasting change written straight into the base value
    a->CalcDamageAndSpeed();
    b->LoseCG();
    lanereport::Observe(lane, log);
    EXPECT_TRUE(log.sides[1].died);
    EXPECT_TRUE(log.kill);
    EXPECT_EQ(log.killer, Team::A);
    EXPECT_EQ(log.killerDamage, 7);
    EXPECT_EQ(log.victimDamage, 2);
    EXPECT_EQ(log.sides[0].damage, 7);

    // A dead horse's later numbers are not its lane's damage; the living one's still are.
    b->damage = 9;
    a->RemoveStatus(EStatus::Storm);
    a->CalcDamageAndSpeed();
    lanereport::Observe(lane, log);
    EXPECT_EQ(log.sides[1].damage, 2);
    EXPECT_EQ(log.sides[0].damage, 5);
    a->AddStatus(EStatus::End);
    lanereport::Observe(lane, log);
    EXPECT_TRUE(log.sides[0].arrived);
    EXPECT_EQ(lanereport::LaneText(log, true),
              "A队得分 · A队的初级骑士击败B队的初级骑士（伤害 7 对 2） · A队的初级骑士伤害 2→5");
}

// The recorder over a whole fight whose last news are a silence set straight on a skill, after
// its horse has scored, and then a tie, in steps where no horse changes.
TEST(LaneReport, TheRecorderSeesASilenceAndATieThatChangeNoHorse) {
    battle_test::Board board(2, 10);
    auto* recorder = engine::GameObject::Create("LaneRecorder")->AddComponent<LaneRecorder>();
    board.Put(1, Team::A, EHorse::中级骑士, 3, 1);
    board.Put(1, Team::B, EHorse::中级骑士, 3, 1);
    Horse* runner = board.Put(2, Team::A, EHorse::初级骑士, 1, 10);
    int step = 0;
    board.Probe(runner)->onTick = [&] {
        if (++step == 300) runner->skill->silented = true;
    };
    board.StartFight();
    ASSERT_TRUE(board.runner.RunUntil([&] { return !board.manager->IfStart(); }, 2000));
    ASSERT_GT(step, 300);
    EXPECT_EQ(recorder->Lines(),
              (std::vector<std::string>{"lane 1: 平局 · 伤害相同（3 对 3）",
                                        "lane 2: A队得分 · 对面无马 · 初级骑士被沉默"}));
}

}  // namespace

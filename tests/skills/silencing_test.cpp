// The silencing rule of the fight start: whatever faces a 刽子手 on its own lane is silenced, once,
// and loses the Savior blessing it got during placement; lanes next to it are untouched.
#include <gtest/gtest.h>

#include "skills/SaviorSkill.h"
#include "skills/StormSkill.h"
#include "tests/skills/SkillBoardFixture.h"

using namespace skills_test;

TEST(Silencing, OnlyTheHorseFacingTheExecutionerIsSilencedAndLogsOnce) {
    Board board;
    Horse* facing = board.Plain(Team::A, 2);
    Horse* neighbourA = board.Plain(Team::A, 3);
    Horse* neighbourB = board.Plain(Team::B, 1);
    Horse* executioner = board.Executioner(Team::B, 2);
    board.StartFight();
    board.runner.Frames(3);

    EXPECT_TRUE(facing->skill->silented);
    EXPECT_FALSE(neighbourA->skill->silented);
    EXPECT_FALSE(neighbourB->skill->silented);
    EXPECT_FALSE(executioner->skill->silented);  // faces a plain horse
    EXPECT_EQ(board.log().Count("Road 2: TeamA 初级骑士被沉默"), 1u);
    EXPECT_EQ(Mentions(board.log(), "被沉默"), 1u);
}

TEST(Silencing, TwoExecutionersSilenceEachOther) {
    Board board;
    Horse* a = board.Executioner(Team::A, 4);
    Horse* b = board.Executioner(Team::B, 4);
    board.StartFight();
    EXPECT_TRUE(a->skill->silented);
    EXPECT_TRUE(b->skill->silented);
    EXPECT_TRUE(board.log().Contains("Road 4: TeamA 刽子手被沉默"));
    EXPECT_TRUE(board.log().Contains("Road 4: TeamB 刽子手被沉默"));
}

TEST(Silencing, ASpecialSkillFacingTheExecutionerDoesNothing) {
    Board board;
    Horse* storm = board.Put(Team::B, 3, EHorse::飓风, "StormSkill", 3);
    board.Executioner(Team::A, 3);
    board.StartFight();
    board.runner.Frame();
    EXPECT_TRUE(storm->skill->silented);
    EXPECT_EQ(storm->damage, 3);
    EXPECT_EQ(0u, Mentions(board.log(), "技能触发"));
    EXPECT_TRUE(board.log().Contains("Road 3: TeamB 飓风被沉默"));
}

TEST(Silencing, ASilencedHorseLosesTheSaviorBlessingAndAnUnsilencedOneKeepsIt) {
    // Savior blesses its only other ally at placement; the table decides who faces an executioner.
    struct Case {
        bool facesExecutioner;
        int damageAfterPut;
        int damageInFight;
    };
    for (Case c : {Case{true, 3, 1}, Case{false, 3, 3}}) {
        SCOPED_TRACE(c.facesExecutioner ? "facing the executioner" : "facing a plain horse");
        Board board;
        Horse* blessed = board.Plain(Team::A, 1);
        if (c.facesExecutioner)
            board.Executioner(Team::B, 1);
        else
            board.Plain(Team::B, 1);
        board.Put(Team::A, 5, EHorse::救星, "SaviorSkill", 1);
        EXPECT_EQ(Count(blessed, EStatus::Savior), 1);
        EXPECT_EQ(blessed->damage, c.damageAfterPut);  // recomputed at once

        board.StartFight();
        board.runner.Frame();
        EXPECT_EQ(Count(blessed, EStatus::Savior), c.facesExecutioner ? 0 : 1);
        EXPECT_EQ(blessed->damage, c.damageInFight);
    }
}

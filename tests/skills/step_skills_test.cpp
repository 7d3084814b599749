// The skills that act in every logic step or while the owner stands at the far end: Coach,
// Logistics, Rush and SuperRush.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/skills/SkillBoardFixture.h"

using namespace skills_test;

TEST(CoachSkill, CoachesTheAllyOnTheNextLaneButNotFromLaneFive) {
    struct Case {
        int lane;
        bool silenced;
    };
    for (Case c : {Case{1, false}, Case{2, false}, Case{4, false}, Case{5, false}, Case{2, true}}) {
        SCOPED_TRACE(testing::Message() << "lane " << c.lane << (c.silenced ? " silenced" : ""));
        Board board;
        std::vector<Horse*> allies(6, nullptr);
        for (int n = 1; n <= 5; ++n)
            if (n != c.lane) allies[n] = board.Plain(Team::B, n);
        board.Put(Team::B, c.lane, EHorse::教官, "CoachSkill", 1);
        if (c.silenced) board.Executioner(Team::A, c.lane);
        board.StartFight();
        board.runner.Frames(3);
        bool coaches = c.lane < 5 && !c.silenced;
        for (int n = 1; n <= 5; ++n) {
            if (n == c.lane) continue;
            SCOPED_TRACE(n);
            bool coached = coaches && n == c.lane + 1;
            EXPECT_EQ(allies[n]->damage, coached ? 2 : 1);
            EXPECT_EQ(Count(allies[n], EStatus::Coach), coached ? 1 : 0);
        }
        // Logged in every logic step in which the ally is there.
        std::string line = "Road " + std::to_string(c.lane) + ": TeamB 教官 技能触发";
        EXPECT_EQ(board.log().Count(line), coaches ? 3u : 0u);
    }
}

TEST(CoachSkill, TheCoachingOutlivesTheCoach) {
    Board board;
    Horse* coach = board.Put(Team::A, 2, EHorse::教官, "CoachSkill", 1, 4);
    board.Plain(Team::B, 2, 5, 4);
    Horse* ally = board.Plain(Team::A, 3);
    board.StartFight();
    ASSERT_TRUE(board.runner.RunUntil([&] { return coach->HasStatus(EStatus::Die); }, 600));
    board.runner.Frames(30);
    EXPECT_EQ(ally->damage, 2);
    EXPECT_EQ(Count(ally, EStatus::Coach), 1);
}

namespace {
// The owner runs on lane 1, the ally on lane 2; both stand still at the given distances run.
struct GapCase {
    const char* name;
    Team team;
    float ownerRun;
    float allyRun;
    bool logisticsBuffs;  // the ally is ahead by more than 0.05
    bool rushBuffs;       // the ally is behind by more than 0.05
};

const std::vector<GapCase> kGaps = {
    {"ally far ahead", Team::A, 2, 2.5f, true, false},
    {"ally just ahead", Team::A, 2, 2.06f, true, false},
    {"ally 0.05 ahead", Team::A, 2, 2.05f, false, false},
    {"exactly 0.05 ahead of a standing owner", Team::A, 0, 0.05f, false, false},
    {"level", Team::A, 2, 2, false, false},
    {"ally 0.05 behind", Team::A, 2, 1.95f, false, false},
    {"ally just behind", Team::A, 2, 1.94f, false, true},
    {"ally at its start", Team::A, 2, 0, false, true},
    {"team B ahead", Team::B, 1, 3, true, false},
    {"team B behind", Team::B, 3, 1, false, true},
};

float XAfterRun(Team team, float run) {
    return team == Team::A ? run : kLaneLength - run;
}

// Runs one logic step with the owner's skill and returns the ally.
Horse* OneStep(Board& board, const GapCase& c, EHorse kind, const char* skill) {
    Horse* owner = board.Put(c.team, 1, kind, skill, 3);
    Horse* ally = board.Plain(c.team, 2, 1);
    board.Plain(OpponentTeam(c.team), 3, 1);  // an opponent ahead of everyone is never buffed
    MoveTo(owner, XAfterRun(c.team, c.ownerRun));
    MoveTo(ally, XAfterRun(c.team, c.allyRun));
    board.StartFight();
    board.runner.Frame();
    return ally;
}
}  // namespace

TEST(LogisticsSkill, BuffsAlliesAheadOfTheOwnerByMoreThanTheThreshold) {
    for (const GapCase& c : kGaps) {
        SCOPED_TRACE(c.name);
        Board board;
        Horse* ally = OneStep(board, c, EHorse::执旗手, "LogisticsSkill");
        EXPECT_EQ(ally->damage, c.logisticsBuffs ? 2 : 1);
        EXPECT_EQ(board.log().Count(std::string("Road 1: Team") + (c.team == Team::A ? "A" : "B") +
                                    " 执旗手技能触发\nRoad 2"),
                  c.logisticsBuffs ? 1u : 0u);
        EXPECT_EQ(board.Lane(3)->GetHorse(OpponentTeam(c.team))->damage, 1);
    }
}

TEST(RushSkill, BuffsAlliesBehindTheOwnerByMoreThanTheThreshold) {
    for (const GapCase& c : kGaps) {
        SCOPED_TRACE(c.name);
        Board board;
        Horse* ally = OneStep(board, c, EHorse::堂吉诃德, "RushSkill");
        EXPECT_EQ(ally->damage, c.rushBuffs ? 2 : 1);
        EXPECT_EQ(board.log().Count(std::string("Road 1: Team") + (c.team == Team::A ? "A" : "B") +
                                    " 堂吉诃德技能触发\nRoad 2"),
                  c.rushBuffs ? 1u : 0u);
    }
}

TEST(LogisticsSkill, TheBuffLastsOnlyWhileTheGapDoesAndStacks) {
    Board board;
    board.Put(Team::A, 1, EHorse::执旗手, "LogisticsSkill", 3);
    board.Put(Team::A, 3, EHorse::执旗手, "LogisticsSkill", 3);
    Horse* ally = board.Plain(Team::A, 2, 1);
    MoveTo(ally, 1);
    board.StartFight();
    board.runner.Frame();
    EXPECT_EQ(ally->damage, 3);  // two owners behind it: +1 each
    EXPECT_EQ(Count(ally, EStatus::Logistics), 2);

    MoveTo(ally, 0);  // level with both owners
    board.runner.Frame();
    EXPECT_EQ(ally->damage, 1);
    EXPECT_EQ(Count(ally, EStatus::Logistics), 0);
}

// A dead horse's skill is still ticked: the fallen standard-bearer keeps buffing the ally ahead.
TEST(LogisticsSkill, KeepsBuffingAfterItsOwnersDeath) {
    Board board;
    Horse* owner = board.Put(Team::A, 1, EHorse::执旗手, "LogisticsSkill", 1);
    board.Plain(Team::B, 1, 5, 20);
    Horse* ally = board.Plain(Team::A, 2, 1);
    MoveTo(ally, 6);  // well ahead of the owner's body in its first steps of flight
    board.StartFight();
    ASSERT_TRUE(board.runner.RunUntil([&] { return owner->HasStatus(EStatus::Die); }, 600));
    board.runner.Frames(5);
    EXPECT_EQ(ally->damage, 2);
}

// The copy is of the owner's base numbers: a blessing on the owner is not passed on.
TEST(SuperRushSkill, PassesOnTheBaseNotTheBlessedDamage) {
    Board board;
    Horse* owner = board.Put(Team::A, 2, EHorse::超级骑士, "SuperRushSkill", 5, 20);
    board.Put(Team::A, 4, EHorse::救星, "SaviorSkill", 1);  // blesses its only ally, the owner
    ASSERT_EQ(owner->damage, 7);
    Horse* next = board.Plain(Team::A, 3, 1);
    board.StartFight();
    ASSERT_TRUE(board.runner.RunUntil([&] { return owner->HasStatus(EStatus::End); }, 600));
    board.runner.Frame();
    EXPECT_EQ(next->oriDamage, 5);
}

TEST(RunGapSkills, DoNothingWhenSilenced) {
    for (const char* skill : {"LogisticsSkill", "RushSkill"}) {
        SCOPED_TRACE(skill);
        Board board;
        Horse* owner = board.Put(Team::A, 1, EHorse::执旗手, skill, 3);
        board.Executioner(Team::B, 1, 1);
        Horse* ahead = board.Plain(Team::A, 2);
        Horse* behind = board.Plain(Team::A, 3);
        MoveTo(owner, 2);
        MoveTo(ahead, 4);
        board.StartFight();
        board.runner.Frame();
        EXPECT_EQ(ahead->damage, 1);
        EXPECT_EQ(behind->damage, 1);
    }
}

TEST(SuperRushSkill, AtTheEndTheNextLaneTakesTheOwnersBaseNumbers) {
    struct Case {
        int lane;
        bool silenced;
        bool copies;
    };
    for (Case c : {Case{1, false, true}, Case{4, false, true}, Case{5, false, false},
                   Case{4, true, false}}) {
        SCOPED_TRACE(testing::Message() << "lane " << c.lane << (c.silenced ? " silenced" : ""));
        Board board;
        Horse* owner = board.Put(Team::A, c.lane, EHorse::超级骑士, "SuperRushSkill", 5, 20);
        // The executioner is weaker: the owner kills it and still reaches the end.
        if (c.silenced) board.Executioner(Team::B, c.lane, 3);
        Horse* previous = c.lane > 1 ? board.Plain(Team::A, c.lane - 1, 1) : nullptr;
        Horse* next = c.lane < 5 ? board.Plain(Team::A, c.lane + 1, 1) : nullptr;
        board.StartFight();
        ASSERT_TRUE(board.runner.RunUntil([&] { return owner->HasStatus(EStatus::End); }, 600));
        board.runner.Frame();
        if (next) {
            EXPECT_EQ(next->oriDamage, c.copies ? 5 : 1);
            EXPECT_EQ(next->oriSpeed, c.copies ? 20 : 0);
        }
        if (previous) {
            EXPECT_EQ(previous->oriDamage, 1);
            EXPECT_EQ(previous->oriSpeed, 0);
        }
    }
}

// The skills that answer a fight's outcome or the clock: Bommer on death, Giant on a kill, Growth
// every 6 seconds, and Savior when its owner is placed.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "skills/GrowthSkill.h"
#include "tests/skills/SkillBoardFixture.h"

using namespace skills_test;

// OnDeath is called by hand straight after StartFight with no frame in between, so the horses are
// still exactly where MoveTo put them.
TEST(BommerSkill, WeakensEveryOpponentWithinTwoAndAHalfLaneUnits) {
    for (bool silenced : {false, true}) {
        SCOPED_TRACE(silenced ? "silenced" : "not silenced");
        Board board;
        Horse* bommer = board.Put(Team::A, 1, EHorse::蛇牙, "BommerSkill", 2);
        // Opponent per lane and its horizontal distance from the bommer in lane units.
        const std::vector<float> distance = {0, 0, 2.5f, -2.6f, -2.0f, 6};
        // Six slots so that the index is the lane number; slot 0 stays null, and the first entry
        // of distance is a filler for the same reason.
        std::vector<Horse*> opponents(6, nullptr);
        for (int n = 1; n <= 5; ++n) {
            opponents[n] =
                n == 1 && silenced ? board.Executioner(Team::B, 1) : board.Plain(Team::B, n);
            // With a lane unit of 0.5, lanes 1 to 5 get x = 5, 6.25, 3.7, 4 and 8, while the
            // bommer stands at 5.
            MoveTo(opponents[n], 5 + distance[n] * kLaneUnit);
        }
        // Stands at the bommer's own x, so only its team can keep it from being hit.
        Horse* ally = board.Plain(Team::A, 2);
        MoveTo(ally, 5);
        MoveTo(bommer, 5);
        board.StartFight();
        bommer->skill->OnDeath();

        // The limit is inclusive and works in both directions: 2.5 and -2.0 are hit, -2.6 just
        // misses.
        const std::set<int> hit = silenced ? std::set<int>{} : std::set<int>{1, 2, 4};
        for (int n = 1; n <= 5; ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(Count(opponents[n], EStatus::Boomed), hit.count(n) ? 1 : 0);
        }
        EXPECT_EQ(Count(ally, EStatus::Boomed), 0);
        // Count matches whole lines, so the distance has to be logged without a sign and without
        // trailing zeros: lane 4 at -2.0 appears as "2".
        for (const char* d : {"0", "2.5", "2"})
            EXPECT_EQ(board.log().Count(std::string("Road 1: TeamA 蛇牙技能触发\n距离:") + d),
                      silenced ? 0u : 1u);
        // As many distance lines as hits, so the opponents out of range on lanes 3 and 5 leave
        // none.
        EXPECT_EQ(Mentions(board.log(), "距离:"), hit.size());
    }
}

// Here nothing is called by hand: both horses run at speed 5, meet, and the weaker bommer (2
// against 4) dies in the fight itself.
TEST(BommerSkill, ABommerThatDiesInAFightWeakensItsKiller) {
    Board board;
    Horse* bommer = board.Put(Team::A, 3, EHorse::蛇牙, "BommerSkill", 2, 5);
    Horse* killer = board.Plain(Team::B, 3, 4, 5);
    board.StartFight();
    ASSERT_TRUE(board.runner.RunUntil([&] { return bommer->HasStatus(EStatus::Die); }, 600));
    board.runner.Frame();
    EXPECT_EQ(Count(killer, EStatus::Boomed), 1);
    // Boomed takes one damage: 4 - 1 = 3.
    EXPECT_EQ(killer->damage, 3);
}

TEST(GiantSkill, AWinGivesTheOverflowToTheNeighbouringAlliesAndStacks) {
    Board board;
    Horse* giant = board.Put(Team::A, 3, EHorse::魔山, "GiantSkill", 7, 5);
    board.Plain(Team::B, 3, 4, 5);
    Horse* left = board.Plain(Team::A, 2, 1);
    Horse* right = board.Plain(Team::A, 4, 1);
    Horse* opponent = board.Plain(Team::B, 4, 1);
    board.StartFight();
    ASSERT_TRUE(board.runner.RunUntil(
        [&] { return board.Lane(3)->GetHorse(Team::B)->HasStatus(EStatus::Die); }, 600));
    board.runner.Frame();
    // The overflow is the giant's 7 less the loser's 4, so each neighbour goes from 1 to 1 + 3 =
    // 4.
    EXPECT_EQ(left->damage, 4);
    EXPECT_EQ(right->damage, 4);
    EXPECT_EQ(left->speed, 0) << "the overflow goes to damage only";
    EXPECT_EQ(right->speed, 0);
    // It stands on a neighbouring lane as well, but for the other team.
    EXPECT_EQ(opponent->damage, 1);
    EXPECT_EQ(board.log().Count("Road 3: TeamA 魔山技能触发\nRoad 2"), 1u);
    // Whole lines are compared, and the two messages differ in the space before the lane name:
    // none for the lane below, one for the lane above.
    EXPECT_EQ(board.log().Count("Road 3: TeamA 魔山技能触发\n Road 4"), 1u);

    // The argument is the overflow to hand out. The second gift adds to the first: 4 + 3 = 7.
    giant->skill->OnKill(3);  // a second such win
    board.runner.Frame();
    EXPECT_EQ(left->damage, 7);
    EXPECT_EQ(right->damage, 7);
}

// A dead horse does not fight: a giant faster than the body flying off its lane overtakes it
// without winning again.
TEST(GiantSkill, DoesNotGrowOnACorpse) {
    Board board;
    // Speed 60 against 5 makes the giant catch up with the body before it reaches the far end.
    Horse* giant = board.Put(Team::A, 3, EHorse::魔山, "GiantSkill", 7, 60);
    board.Plain(Team::B, 3, 4, 5);
    Horse* left = board.Plain(Team::A, 2, 1);
    board.StartFight();
    ASSERT_TRUE(board.runner.RunUntil([&] { return giant->HasStatus(EStatus::End); }, 600));
    // One win gives 1 + 3 = 4; a second win over the corpse would give 7.
    EXPECT_EQ(left->damage, 4);
    EXPECT_EQ(board.log().Count("Road 3: TeamA 魔山技能触发\nRoad 2"), 1u);
}

TEST(GiantSkill, OnlyNeighboursThatExistOnTheBoardAndNotWhenSilenced) {
    struct Case {
        int lane;
        bool silenced;
        std::set<int> gifted;
    };
    // Lanes 1 and 5 have a single neighbour each. The silenced case uses lane 3, which has two, so
    // that an empty result can only come from the silencing.
    for (const Case& c : {Case{1, false, {2}}, Case{5, false, {4}}, Case{3, true, {}}}) {
        SCOPED_TRACE(testing::Message() << "lane " << c.lane << (c.silenced ? " silenced" : ""));
        Board board;
        std::vector<Horse*> allies(6, nullptr);
        // Fills every other lane, so a gift that lands on a lane further away would show up as
        // well.
        for (int n = 1; n <= 5; ++n)
            if (n != c.lane) allies[n] = board.Plain(Team::B, n, 1);
        Horse* giant = board.Put(Team::B, c.lane, EHorse::魔山, "GiantSkill", 5);
        // Has to be placed before StartFight, since silencing is decided there.
        if (c.silenced) board.Executioner(Team::A, c.lane);
        board.StartFight();
        giant->skill->OnKill(2);
        board.runner.Frame();
        for (int n = 1; n <= 5; ++n) {
            // There is no ally on the giant's own lane, and its slot is null.
            if (n == c.lane) continue;
            SCOPED_TRACE(n);
            // An overflow of 2 on a base of 1 gives 3.
            EXPECT_EQ(allies[n]->damage, c.gifted.count(n) ? 3 : 1);
        }
    }
}

TEST(GrowthSkill, GrowsEverySixSecondsOfGameTime) {
    Board board;
    Horse* child = board.Put(Team::A, 2, EHorse::小孩, "GrowthSkill", 1);
    board.StartFight();
    board.runner.RunSeconds(5.9);
    EXPECT_EQ(Count(child, EStatus::Growth), 0);
    // The clock goes from 5.9 to 6.1 seconds. Stopping a little before and after the mark keeps
    // the test off the exact frame in which the timer fires.
    board.runner.RunSeconds(0.2);
    EXPECT_EQ(Count(child, EStatus::Growth), 1);
    EXPECT_EQ(child->damage, 2);
    EXPECT_EQ(board.log().Count("Road 2: TeamA 小孩 技能触发"), 1u);
    // Now at 12.1 seconds, so the second growth has come: damage 1 + 2 = 3.
    board.runner.RunSeconds(6);
    EXPECT_EQ(Count(child, EStatus::Growth), 2);
    EXPECT_EQ(child->damage, 3);
}

TEST(GrowthSkill, StopsGrowingOnDeathOrAtTheEnd) {
    for (bool death : {true, false}) {
        SCOPED_TRACE(death ? "death" : "end");
        Board board;
        Horse* child = board.Put(Team::A, 2, EHorse::小孩, "GrowthSkill", 1);
        board.StartFight();
        board.runner.RunSeconds(6.1);
        ASSERT_EQ(Count(child, EStatus::Growth), 1);
        if (death)
            child->skill->OnDeath();
        else
            child->skill->OnEnd();
        // Runs on to 19.1 seconds. A timer still going would have fired again at 12 and 18, giving
        // three growths.
        board.runner.RunSeconds(13);
        EXPECT_EQ(Count(child, EStatus::Growth), 1);
        EXPECT_TRUE(SkillOf<GrowthSkill>(child)->SkillTimer()->Paused());
    }
}

TEST(GrowthSkill, ASilencedGrowthHasATimerThatNeverRuns) {
    Board board;
    Horse* child = board.Put(Team::A, 2, EHorse::小孩, "GrowthSkill", 1);
    board.Executioner(Team::B, 2);
    board.StartFight();
    board.runner.RunSeconds(13);
    EXPECT_EQ(Count(child, EStatus::Growth), 0);
    // Silencing leaves the timer in place but paused, so callers of SkillTimer get a valid pointer
    // in that case too.
    const auto* timer = SkillOf<GrowthSkill>(child)->SkillTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->Paused());
    child->skill->OnDeath();  // pausing a timer that never ran is harmless
}

// Each seed draws one ally; the lanes drawn are collected over all seeds to show that the choice
// varies.
TEST(SaviorSkill, BlessesOneRandomOtherAllyWhenPlaced) {
    std::set<int> chosen;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        Board board(seed);
        std::vector<Horse*> allies(6, nullptr);
        for (int n : {1, 3, 4}) allies[n] = board.Plain(Team::A, n);
        Horse* opponent = board.Plain(Team::B, 2);
        // Placed last, because the blessing is given during Put and can only reach allies already
        // on their lanes. StartFight is not needed.
        Horse* savior = board.Put(Team::A, 2, EHorse::救星, "SaviorSkill", 1);
        int blessed = 0;
        for (int n : {1, 3, 4}) {
            if (Count(allies[n], EStatus::Savior) == 0) continue;
            ++blessed;
            chosen.insert(n);
            // The blessing adds two: 1 + 2 = 3.
            EXPECT_EQ(allies[n]->damage, 3);
            EXPECT_EQ(board.log().Count("Road 2: TeamA 技能触发\n对象: Road " + std::to_string(n)),
                      1u);
        }
        EXPECT_EQ(blessed, 1);
        EXPECT_EQ(Count(savior, EStatus::Savior), 0);
        EXPECT_EQ(Count(opponent, EStatus::Savior), 0);
    }
    // A fixed choice, such as the lowest lane, would leave a single lane here.
    EXPECT_GT(chosen.size(), 1u);
}

TEST(SaviorSkill, WithNoOtherAllyOnTheBoardNothingHappens) {
    Board board;
    // Gives the skill a horse to pick wrongly: the board is not empty, but it holds no ally
    // besides the savior itself.
    Horse* opponent = board.Plain(Team::B, 1);
    Horse* savior = board.Put(Team::A, 3, EHorse::救星, "SaviorSkill", 1);
    EXPECT_EQ(Count(savior, EStatus::Savior), 0);
    EXPECT_EQ(Count(opponent, EStatus::Savior), 0);
    EXPECT_EQ(Mentions(board.log(), "技能触发"), 0u);
}

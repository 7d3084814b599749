// The skills that act once when the fight starts: Storm, Champion, FireHorse, Noface and Freeze.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "tests/skills/SkillBoardFixture.h"

using namespace skills_test;

TEST(StormSkill, GivesTwoDamageOnLaneThreeOnly) {
    for (int lane = 1; lane <= 5; ++lane) {
        SCOPED_TRACE(lane);
        Board board;
        Horse* storm = board.Put(Team::A, lane, EHorse::飓风, "StormSkill", 3);
        board.StartFight();
        board.runner.Frame();
        bool triggers = lane == 3;
        // On lane 3 the base of 3 becomes 5; on the other four lanes it stays 3.
        EXPECT_EQ(storm->damage, triggers ? 5 : 3);
        EXPECT_EQ(board.log().Count("Road 3: TeamA 飓风技能触发"), triggers ? 1u : 0u);
        // Looks for a trigger message from any lane, so a line logged under another lane's name is
        // caught too.
        EXPECT_EQ(Mentions(board.log(), "技能触发"), triggers ? 1u : 0u);
    }
}

TEST(ChampionSkill, AWinScoresTwoUnlessSilenced) {
    for (bool silenced : {false, true}) {
        SCOPED_TRACE(silenced);
        Board board;
        Horse* champion = board.Put(Team::B, 2, EHorse::冠军, "ChampionSkill", 4);
        // The executioner goes on the opposite end of the champion's own lane, the only place from
        // which it silences it.
        if (silenced) board.Executioner(Team::A, 2);
        EXPECT_EQ(champion->score, 1);
        board.StartFight();
        // The score changes inside StartFight, so no frame is needed and no fight has to be won
        // first.
        EXPECT_EQ(champion->score, silenced ? 1 : 2);
    }
}

TEST(FireHorse, SpeedsUpTheAlliesOnTheNeighbouringLanesWithinTheBoard) {
    struct Case {
        int lane;
        std::set<int> sped;  // lanes whose ally gains one speed
        bool silenced;
    };
    // The end lanes have one neighbour and lane 3 has two. The silenced case repeats lane 3, where
    // two allies would otherwise gain speed.
    const std::vector<Case> cases = {
        {1, {2}, false}, {3, {2, 4}, false}, {5, {4}, false}, {3, {}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lane);
        Board board;
        std::vector<Horse*> allies(6, nullptr);
        for (int n = 1; n <= 5; ++n)
            if (n != c.lane) allies[n] = board.Plain(Team::B, n, 1, 2);
        // An opponent next to it is never sped up.
        Horse* opponent = board.Plain(Team::A, c.lane == 5 ? 4 : c.lane + 1, 1, 2);
        board.Put(Team::B, c.lane, EHorse::影子凤凰, "FireHorse", 3);
        // The spare opponent stands on a neighbouring lane, so the end facing the owner is still
        // free for the executioner.
        if (c.silenced) board.Executioner(Team::A, c.lane);
        board.StartFight();
        board.runner.Frame();
        for (int n = 1; n <= 5; ++n) {
            if (n == c.lane) continue;
            SCOPED_TRACE(n);
            // One extra speed on neighbouring lanes: 2 + 1 = 3. Allies further away keep 2.
            EXPECT_EQ(allies[n]->speed, c.sped.count(n) ? 3 : 2);
        }
        EXPECT_EQ(opponent->speed, 2);
        EXPECT_EQ(0u, Mentions(board.log(), "技能触发"));  // FireHorse logs nothing
    }
}

TEST(NofaceSkill, CopiesTheFacingDamageIntoItsBase) {
    struct Case {
        const char* name;
        int facingDamage;  // 0: nobody faces it
        bool executioner;
        int oriDamage;
    };
    // In the second and third cases the base stays at 1: there is nobody to copy from, or the
    // executioner silences the copier before its own 3 can be taken.
    for (Case c : {Case{"damage 7", 7, false, 7}, Case{"empty", 0, false, 1},
                   Case{"executioner", 3, true, 1}}) {
        SCOPED_TRACE(c.name);
        Board board;
        Horse* noface = board.Put(Team::A, 4, EHorse::无面, "NofaceSkill", 1);
        if (c.executioner)
            board.Executioner(Team::B, 4, c.facingDamage);
        else if (c.facingDamage > 0)
            board.Plain(Team::B, 4, c.facingDamage);
        board.StartFight();
        // Reads the base, not the current damage, directly after StartFight: the copy is made
        // there and not in a later step.
        EXPECT_EQ(noface->oriDamage, c.oriDamage);
        // The copied number is part of the logged line, so this exact text can only appear in the
        // first case.
        EXPECT_EQ(board.log().Count("Road 4: TeamA 无面技能触发\n 复制攻击力7"),
                  c.oriDamage == 7 ? 1u : 0u);
    }
}

// The copy is of the facing horse's current damage, a blessing included, not of its base.
TEST(NofaceSkill, CopiesTheCurrentDamageNotTheBase) {
    Board board;
    Horse* facing = board.Plain(Team::B, 4, 3);
    board.Put(Team::B, 2, EHorse::救星, "SaviorSkill", 1);  // blesses its only ally: +2
    ASSERT_EQ(facing->damage, 5);
    Horse* noface = board.Put(Team::A, 4, EHorse::无面, "NofaceSkill", 1);
    board.StartFight();
    // Copying the base would give 3; the blessed value is 3 + 2 = 5.
    EXPECT_EQ(noface->oriDamage, 5);
}

TEST(NofaceSkill, FightsWithTheCopiedDamagePlusItsStatuses) {
    Board board;
    Horse* noface = board.Put(Team::A, 3, EHorse::无面, "NofaceSkill", 1);
    board.Plain(Team::B, 3, 7);
    board.Put(Team::A, 2, EHorse::教官, "CoachSkill", 1);  // gives lane 3 Coach (+1)
    board.StartFight();
    board.runner.Frame();
    // The copied 7 replaces the base of 1 and the Coach status is added on top: 7 + 1 = 8. Had the
    // copy overwritten the status, the result would be 7.
    EXPECT_EQ(noface->damage, 8);
}

namespace {
struct FreezeRun {
    // Owns the board so that it outlives FreezeWith: the caller still reads its log after the run
    // has been returned.
    std::unique_ptr<Board> board;
    std::set<int> frozen;  // lanes whose opponent was frozen
};

// The FreezeSkill on lane 1 of team A, with opponents on `opponentLanes` and one facing it on
// lane 1, which must never be frozen.
FreezeRun FreezeWith(const std::set<int>& opponentLanes, std::uint64_t seed) {
    // The seed goes to the board's world, and with it the draw, so a given set of lanes and seed
    // can be repeated.
    FreezeRun run{std::make_unique<Board>(seed), {}};
    Board& board = *run.board;
    std::vector<Horse*> opponents(6, nullptr);
    for (int n : opponentLanes) opponents[n] = board.Plain(Team::B, n);
    Horse* facing = board.Plain(Team::B, 1);
    board.Put(Team::A, 1, EHorse::暴风雨, "FreezeSkill", 3);
    board.StartFight();
    for (int n : opponentLanes) {
        EXPECT_LE(Count(opponents[n], EStatus::Freeze), 1);  // each lane drawn at most once
        if (Count(opponents[n], EStatus::Freeze) == 1) run.frozen.insert(n);
    }
    // The facing horse is an opponent too, so this shows that the skill leaves out its own lane.
    EXPECT_EQ(Count(facing, EStatus::Freeze), 0);
    return run;
}
}  // namespace

// Goes from no opponent to one on each of the four other lanes, with several seeds each, because a
// wrong draw might only show for some of them.
TEST(FreezeSkill, FreezesThreeOpponentsOrAllThereAreOnTheOtherLanes) {
    const std::vector<std::set<int>> boards = {{}, {3}, {2, 5}, {2, 3, 4}, {2, 3, 4, 5}};
    for (const auto& lanes : boards) {
        for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
            SCOPED_TRACE(testing::Message() << lanes.size() << " opponents, seed " << seed);
            FreezeRun run = FreezeWith(lanes, seed);
            // The draw is capped at three and must not fall short by landing on empty lanes: {2,
            // 5} gives 2 frozen, {2, 3, 4, 5} gives 3.
            EXPECT_EQ(run.frozen.size(), std::min<std::size_t>(3, lanes.size()));
            for (int n : run.frozen) EXPECT_TRUE(lanes.count(n));
            // The candidate count is logged as a bare number: the four other lanes.
            EXPECT_EQ(run.board->log().Count("4"), 1u);
        }
    }
}

TEST(FreezeSkill, TheDrawIsRandomAcrossSeeds) {
    // A set of sets: three out of four lanes can be drawn in four ways, and twenty seeds must
    // produce at least two of them.
    std::set<std::set<int>> seen;
    for (std::uint64_t seed = 1; seed <= 20; ++seed)
        seen.insert(FreezeWith({2, 3, 4, 5}, seed).frozen);
    EXPECT_GT(seen.size(), 1u);
}

TEST(FreezeSkill, DoesNothingWhenSilenced) {
    Board board;
    Horse* opponent = board.Plain(Team::A, 2);
    board.Put(Team::B, 1, EHorse::暴风雨, "FreezeSkill", 3);
    board.Executioner(Team::A, 1);
    board.StartFight();
    EXPECT_EQ(Count(opponent, EStatus::Freeze), 0);
    // The candidate count is not logged either, so a silenced skill stops before it reports its
    // candidates.
    EXPECT_EQ(board.log().Count("4"), 0u);
}

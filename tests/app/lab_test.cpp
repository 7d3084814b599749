// The balance lab: interval arithmetic, the players' command-line texts, a lab match replayed by
// the runner from its script, and small batches whose tables must add up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "app/Runner.h"
#include "app/lab/Lab.h"
#include "engine/World.h"

namespace {

using namespace fivelanes::lab;
namespace fs = std::filesystem;

TEST(LabStatsTest, WilsonIntervalsMatchTheClosedForm) {
    struct Case {
        int k, n;
        double low, high;
    };
    // Reference values of the 95% Wilson score interval.
    const Case cases[] = {
        {0, 10, 0.0, 0.27753},    {5, 10, 0.23659, 0.76341},
        {10, 10, 0.72247, 1.0},   {50, 100, 0.40383, 0.59617},
        {1, 3, 0.06149, 0.79234}, {975, 1000, 0.96333, 0.98305},
        {0, 0, 0.0, 1.0},
    };
    for (const Case& c : cases) {
        Interval ci = Wilson(c.k, c.n);
        EXPECT_NEAR(ci.low, c.low, 5e-5) << c.k << "/" << c.n;
        EXPECT_NEAR(ci.high, c.high, 5e-5) << c.k << "/" << c.n;
    }
}

TEST(LabStatsTest, TalliesCountForOneSideAndOrderingNeedsSeparateIntervals) {
    Tally t;
    t.Add(true, Team::A, Team::A);
    t.Add(true, Team::B, Team::A);
    t.Add(true, Team::None, Team::A);
    t.Add(false, Team::None, Team::A);
    t.Add(true, Team::A, Team::A);
    EXPECT_EQ(t.wins, 2);
    EXPECT_EQ(t.losses, 1);
    EXPECT_EQ(t.draws, 1);
    EXPECT_EQ(t.unfinished, 1);
    EXPECT_EQ(t.played(), 4);
    EXPECT_DOUBLE_EQ(t.winRate(), 0.5);

    struct Case {
        std::vector<Interval> row;
        bool rising;
    };
    const Case cases[] = {
        {{{0.1, 0.2}, {0.3, 0.4}, {0.5, 0.6}}, true},
        {{{0.1, 0.3}, {0.3, 0.4}}, false},  // touching intervals are not separate
        {{{0.1, 0.35}, {0.3, 0.4}}, false},
        {{{0.5, 0.6}, {0.1, 0.2}}, false},  // falling
        {{{0.1, 0.2}}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(StrictlyRising(c.row), c.rising);
}

struct LabFixture : ::testing::Test {
    static LabOptions Options(int seeds, int workers, fs::path overlay = {}) {
        LabOptions o;
        o.assetsRoot = FIVELANES_ASSETS_DIR;
        o.assetsOverlay = overlay;
        o.seeds = seeds;
        o.seed0 = 11;
        o.workers = workers;
        return o;
    }
};

TEST_F(LabFixture, PlayersParseFromTheirTextsAndBadOnesSayWhy) {
    LabContext ctx(Options(1, 1));
    auto build = ParsePlayer("build:淑女, 中级骑士@3,教官", ctx.catalogue);
    ASSERT_TRUE(build);
    EXPECT_EQ(build->kind, PlayerPlan::Kind::Build);
    // Kinds without a lane take the lowest lanes left by those that name one.
    EXPECT_EQ(BuildText(build->build), "淑女@1,中级骑士@3,教官@2");
    EXPECT_EQ(BuildPrice(build->build, ctx.catalogue), 5);
    EXPECT_EQ(ParsePlayer("answer:淑女@5", ctx.catalogue)->kind, PlayerPlan::Kind::Answer);
    EXPECT_EQ(ParsePlayer("mixed", ctx.catalogue)->build.size(), 5u);

    struct Bad {
        const char* text;
        const char* why;
    };
    const Bad bad[] = {
        {"build:淑女@6", "bad lane"},
        {"build:独角兽", "unknown horse kind"},
        {"build:淑女@2,教官@2", "used twice"},
        {"build:教官,教官,教官,教官,教官,教官", "1 to 5 kinds"},
        {"cautious", "unknown player"},
    };
    for (const Bad& b : bad) {
        std::string error;
        EXPECT_FALSE(ParsePlayer(b.text, ctx.catalogue, &error)) << b.text;
        EXPECT_NE(error.find(b.why), std::string::npos) << b.text << ": " << error;
    }
}

TEST_F(LabFixture, ALabMatchIsTheRunnersMatchOfItsScript) {
    LabContext ctx(Options(1, 1));
    struct Case {
        fivelanes::PlayMode mode;
        AI::AIMode level;
        const char* a;
        const char* b;
        std::uint64_t seed;
    };
    const Case cases[] = {
        {fivelanes::PlayMode::Computer, AI::AIMode::Hard, "greedy", nullptr, 5},
        {fivelanes::PlayMode::Computer, AI::AIMode::Easy,
         "answer:高级骑士,中级骑士,教官,小孩,初级骑士", nullptr, 8},
        {fivelanes::PlayMode::TwoPlayers, AI::AIMode::Easy, "random", "greedy", 3},
    };
    for (const Case& c : cases) {
        auto a = ParsePlayer(c.a, ctx.catalogue);
        ASSERT_TRUE(a);
        auto makePolicy = [&] {
            fivelanes::MovePolicy p = MakePlayer(*a, Team::A, c.seed, ctx.catalogue);
            if (c.b)
                p = BothSides(p, MakePlayer(*ParsePlayer(c.b, ctx.catalogue), Team::B, c.seed,
                                            ctx.catalogue));
            return p;
        };
        fivelanes::MovePolicy policy = makePolicy();
        fivelanes::RunnerOptions options;
        options.assetsRoot = FIVELANES_ASSETS_DIR;
        fivelanes::Script setup;
        setup.seed = c.seed;
        setup.mode = c.mode;
        setup.level = c.level;
        std::ostringstream lab;
        fivelanes::MatchOutcome m = fivelanes::PlayMatch(options, setup, policy, lab);
        ASSERT_TRUE(m.finished) << m.script << lab.str();

        options.scriptText = m.script;
        std::ostringstream runner;
        EXPECT_EQ(fivelanes::RunScript(options, runner), fivelanes::kRunOk);
        EXPECT_EQ(lab.str(), runner.str()) << m.script;
        const std::string result = "result: A=" + std::to_string(m.scoreA) +
                                   " B=" + std::to_string(m.scoreB) +
                                   " winner=" + std::string(ToText(m.winner)) + "\n";
        EXPECT_TRUE(runner.str().ends_with(result)) << runner.str();
        // The lab's own summary of the match agrees.
        JobResult r = ctx.Play(c.mode, c.level, c.seed, makePolicy());
        EXPECT_EQ(r.scoreA, m.scoreA);
        EXPECT_EQ(r.scoreB, m.scoreB);
        EXPECT_EQ(r.Winner(), m.winner);
    }
}

// `lab matches` prints each match's result over the script that replays it.
TEST_F(LabFixture, TheMatchesListingReplaysEachMatchItNames) {
    LabOptions o = Options(2, 1);
    o.level = AI::AIMode::Hard;
    std::ostringstream none;
    EXPECT_THROW(RunLab("matches", o, none), std::invalid_argument);
    o.players = {"greedy"};
    std::ostringstream out;
    ASSERT_EQ(RunLab("matches", o, out), 0);
    std::istringstream in(out.str());
    std::string line, script;
    std::vector<std::pair<std::string, std::string>> matches;  // header, script
    while (std::getline(in, line)) {
        if (line.starts_with("# seed ")) {
            matches.push_back({line, ""});
        } else {
            ASSERT_FALSE(matches.empty()) << line;
            matches.back().second += line + "\n";
        }
    }
    ASSERT_EQ(matches.size(), 2u) << out.str();
    EXPECT_TRUE(matches[0].first.starts_with("# seed 11: greedy against Hard: "))
        << matches[0].first;
    for (const auto& [header, text] : matches) {
        fivelanes::RunnerOptions options;
        options.assetsRoot = FIVELANES_ASSETS_DIR;
        options.scriptText = text;
        std::ostringstream runner;
        EXPECT_EQ(fivelanes::RunScript(options, runner), fivelanes::kRunOk) << text;
        // "A=1 B=3 winner=B" closes both the header and the runner's output.
        const std::string result = header.substr(header.find("A="));
        EXPECT_TRUE(runner.str().ends_with("result: " + result + "\n")) << runner.str();
    }
}

TEST_F(LabFixture, ALevelsBatchAddsUpAndDoesNotDependOnTheWorkers) {
    const int seeds = 15;
    LabContext ctx(Options(seeds, 3));
    std::vector<PlayerPlan> players;
    for (const std::string& name : ReferencePlayers())
        players.push_back(*ParsePlayer(name, ctx.catalogue));
    LevelsTable t = MeasureLevels(ctx, players);
    ASSERT_EQ(t.players, ReferencePlayers());
    for (std::size_t p = 0; p < players.size(); ++p)
        for (const Tally& c : t.computer[p]) {
            EXPECT_EQ(c.unfinished, 0);
            EXPECT_EQ(c.wins + c.draws + c.losses, seeds);
            Interval ci = c.winInterval();
            Interval direct = Wilson(c.wins, seeds);
            EXPECT_DOUBLE_EQ(ci.low, direct.low);
            EXPECT_DOUBLE_EQ(ci.high, direct.high);
            EXPECT_LE(ci.low, c.winRate());
            EXPECT_GE(ci.high, c.winRate());
        }

    // One worker, and more workers than cores, play the same matches.
    for (int workers : {1, 7}) {
        LabContext other(Options(seeds, workers));
        LevelsTable again = MeasureLevels(other, players);
        for (std::size_t p = 0; p < players.size(); ++p)
            for (std::size_t l = 0; l < kLevels.size(); ++l) {
                SCOPED_TRACE(t.players[p] + " " + std::to_string(l) + " on " +
                             std::to_string(workers));
                EXPECT_EQ(again.computer[p][l].wins, t.computer[p][l].wins);
                EXPECT_EQ(again.computer[p][l].draws, t.computer[p][l].draws);
                EXPECT_EQ(again.computer[p][l].losses, t.computer[p][l].losses);
            }
    }

    std::ostringstream out;
    PrintLevels(t, out);
    EXPECT_NE(out.str().find("levels strictly ordered with separate intervals: "),
              std::string::npos);
    const std::string svg = LevelsSvg(t);
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    EXPECT_TRUE(svg.ends_with("</svg>\n"));
}

TEST(LabPoolTest, EveryJobRunsOnceInItsSlotAndTheFirstFailureIsRaised) {
    // Each job's result is a function of its index; threads take the jobs in whatever order.
    std::vector<std::atomic<int>> runs(500);
    auto results = RunJobs(
        runs.size(),
        [&](std::size_t i) {
            ++runs[i];
            JobResult r;
            r.finished = 1;
            r.scoreA = static_cast<std::int16_t>(i);
            r.scoreB = static_cast<std::int16_t>(i % 7);
            return r;
        },
        6, "pool");
    ASSERT_EQ(results.size(), runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i], 1) << i;
        EXPECT_EQ(results[i].scoreA, static_cast<int>(i));
        EXPECT_EQ(results[i].scoreB, static_cast<int>(i % 7));
    }
    // A job that throws ends the batch with its error, on one thread as on several.
    for (int workers : {1, 4}) {
        std::atomic<int> started{0};
        try {
            RunJobs(
                10000,
                [&](std::size_t i) {
                    ++started;
                    if (i == 40) throw std::runtime_error("job 40 failed");
                    // Jobs that take a little time, so that the others cannot all finish while
                    // the failing thread is descheduled on a loaded machine.
                    std::this_thread::sleep_for(std::chrono::microseconds(100));
                    return JobResult{};
                },
                workers, "pool");
            ADD_FAILURE() << "no error on " << workers;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "job 40 failed");
        }
        EXPECT_LT(started.load(), 10000) << "the batch went on after the failure";
    }
    EXPECT_TRUE(RunJobs(
                    0, [](std::size_t) { return JobResult{}; }, 4, "pool")
                    .empty());
}

TEST_F(LabFixture, TheFirstMoverBatchCountsEveryMatchOnce) {
    LabContext ctx(Options(20, 2));
    Tally a = MeasureFirstMover(ctx, *ParsePlayer("random", ctx.catalogue));
    EXPECT_EQ(a.unfinished, 0);
    EXPECT_EQ(a.wins + a.losses + a.draws, 20);
    EXPECT_EQ(a.decided(), a.wins + a.losses);
}

// The filler is the cheapest kind that only changes its own numbers: a kind reaching other lanes,
// passing, silencing or scoring extra would not tie its twin.
TEST(LabFillerTest, TheFillerIsTheCheapestKindThatOnlyChangesItself) {
    using H = horseUnit;
    const H storm{EHorse::初级骑士, 2, 2, 1, "", "StormSkill"};
    const H coach{EHorse::教官, 1, 2, 1, "", "CoachSkill"};
    const H champion{EHorse::冠军, 5, 2, 1, "", "ChampionSkill"};
    const H lady{EHorse::淑女, 1, 3, 1, "", "Skill"};
    const H hog{EHorse::荒原豚, 2, 4, 1, "", "Skill"};
    const H middle{EHorse::中级骑士, 3, 2, 2, "", "Skill"};
    const H child{EHorse::小孩, 2, 2, 2, "", "GrowthSkill"};
    const struct {
        std::vector<H> kinds;
        EHorse filler;
    } cases[] = {
        {{middle, storm, hog}, EHorse::初级骑士},             // the cheapest, first among equals
        {{coach, champion, lady, middle}, EHorse::中级骑士},  // none of the cheap ones fills
        {{middle, child}, EHorse::中级骑士},                  // equal prices: catalogue order
        {{child, hog}, EHorse::荒原豚},                       // cheaper wins over the order
    };
    for (const auto& c : cases) {
        Catalogue cat{c.kinds};
        EXPECT_EQ(DuelFiller(cat), c.filler) << ToText(c.filler);
    }
    Catalogue none{{coach, lady}};
    EXPECT_THROW(DuelFiller(none), std::runtime_error);
}

// A catalogue of three plain kinds: the duel matrix is known.
TEST_F(LabFixture, TheDuelMatrixOfASmallCatalogueIsSymmetricAndKnown) {
    fs::path dir = fs::temp_directory_path() / ("fivelanes_lab_" + std::to_string(::getpid()));
    fs::create_directories(dir / "data");
    nlohmann::json horses = nlohmann::json::array();
    horses.push_back({{"type", "初级骑士"}, {"damage", 2}, {"speed", 2}, {"price", 1}});
    horses.push_back({{"type", "中级骑士"}, {"damage", 3}, {"speed", 2}, {"price", 2}});
    horses.push_back({{"type", "狂豚"}, {"damage", 3}, {"speed", 4}, {"price", 2}});
    std::ofstream(dir / "data" / "HorseSO.json")
        << nlohmann::json{{"baseHorse", "BaseHorse"}, {"horses", horses}}.dump();
    LabContext ctx(Options(1, 2, dir));
    KindsTable t = MeasureKinds(ctx);
    fs::remove_all(dir);

    ASSERT_EQ(t.kinds.size(), 3u);
    EXPECT_EQ(t.filler, EHorse::初级骑士);
    for (int lane = 0; lane <= 5; ++lane)
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(t.Rate(i, i, lane), 0.5);
            for (std::size_t j = 0; j < 3; ++j)
                EXPECT_DOUBLE_EQ(t.Rate(i, j, lane) + t.Rate(j, i, lane), 1.0);
        }
    for (int l = 0; l < 5; ++l)
        for (std::size_t i = 0; i < 3; ++i)
            for (std::size_t j = 0; j < 3; ++j) EXPECT_EQ(t.played[l][i][j], 1);
    // More damage wins the lane; equal damage ties, whatever the speed.
    EXPECT_DOUBLE_EQ(t.Rate(1, 0), 1.0);
    EXPECT_DOUBLE_EQ(t.Rate(1, 2), 0.5);
    EXPECT_DOUBLE_EQ(t.VsField(0), (0.5 + 0 + 0) / 3);
    EXPECT_DOUBLE_EQ(t.VsOwnPrice(1), 0.5);
    EXPECT_DOUBLE_EQ(t.VsOwnPrice(0), 0.5);  // alone at its price
}

// Neighbour setups of a small catalogue: each pair of a price meets with every neighbour the
// coins buy, from both seats; a setup that ten coins cannot buy is left out of the rates.
TEST_F(LabFixture, NeighbourSetupsOfASmallCatalogueAddUpAndRespectTheCoins) {
    fs::path dir = fs::temp_directory_path() / ("fivelanes_lab_nb_" + std::to_string(::getpid()));
    fs::create_directories(dir / "data");
    nlohmann::json horses = nlohmann::json::array();
    horses.push_back({{"type", "初级骑士"}, {"damage", 2}, {"speed", 2}, {"price", 1}});
    horses.push_back(
        {{"type", "教官"}, {"damage", 1}, {"speed", 2}, {"price", 1}, {"skill", "CoachSkill"}});
    horses.push_back({{"type", "中级骑士"}, {"damage", 3}, {"speed", 2}, {"price", 2}});
    horses.push_back(
        {{"type", "蛇牙"}, {"damage", 2}, {"speed", 3}, {"price", 2}, {"skill", "BommerSkill"}});
    horses.push_back(
        {{"type", "魔山"}, {"damage", 5}, {"speed", 1}, {"price", 4}, {"skill", "GiantSkill"}});
    std::ofstream(dir / "data" / "HorseSO.json")
        << nlohmann::json{{"baseHorse", "BaseHorse"}, {"horses", horses}}.dump();
    LabContext ctx(Options(1, 2, dir));
    NeighbourTable t = MeasureNeighbours(ctx);
    KindsTable duels = MeasureKinds(ctx);
    fs::remove_all(dir);

    ASSERT_EQ(t.kinds.size(), 5u);
    EXPECT_EQ(t.filler, EHorse::初级骑士);
    const std::size_t knight = 0, coach = 1, middle = 2, giant = 4;  // 3: 蛇牙
    EXPECT_TRUE(ActsAcrossLanes(t.skill[coach]) && ActsAcrossLanes(t.skill[giant]));
    EXPECT_FALSE(ActsAcrossLanes(t.skill[knight]));
    for (std::size_t k = 0; k < 5; ++k)
        for (std::size_t j = 0; j < 5; ++j)
            for (std::size_t n = 0; n < 5; ++n) {
                // Both seats, or nothing when the coins do not buy one side's setup.
                const bool bought = t.Affordable(k, n) && t.Affordable(j, n);
                EXPECT_EQ(t.played[k][j][n], bought ? 2 : 0);
                if (bought) {
                    EXPECT_DOUBLE_EQ(t.Rate(k, j, n) + t.Rate(j, k, n), 1.0);
                }
            }
    // 魔山 with a 魔山 beside it costs 4 + 4 + three fillers: more than ten coins.
    EXPECT_FALSE(t.Affordable(giant, giant));
    EXPECT_TRUE(t.Affordable(giant, middle));
    EXPECT_DOUBLE_EQ(t.RateWithPrice(giant, 4), -1);
    // The coach loses its own lane and wins the next one for its neighbour: a draw.
    EXPECT_DOUBLE_EQ(t.Rate(coach, knight, middle), 0.5);
    // A setup is played when both sides' coins buy it: the knight against 魔山 beside 中级骑士
    // (4 + 2 + three fillers on 魔山's side), but no side against 魔山 beside 魔山.
    EXPECT_EQ(t.played[knight][giant][middle], 2);
    EXPECT_EQ(t.played[knight][giant][giant], 0);
    // Alone at its price, 魔山 is the best of it in every setup the coins buy: four neighbours
    // against its own price, and those four against each of the five kinds.
    using O = NeighbourTable::Opponents;
    EXPECT_EQ(t.AloneBest(giant, O::OwnPrice).size(), 4u);
    EXPECT_EQ(t.AloneBest(giant, O::EveryPrice).size(), 20u);
    for (O o : {O::OwnPrice, O::EveryPrice})
        for (EHorse k : NeverAloneBest(duels, t, o)) EXPECT_NE(k, EHorse::魔山);
}

}  // namespace

namespace {

// The computer's counter table: against the kind it counters, the counter wins or draws the lane
// duel on average over the lanes and seats (None: no counter).
TEST(LabCountersTest, EveryShippedCounterHoldsItsLaneDuel) {
    LabOptions o;
    o.assetsRoot = FIVELANES_ASSETS_DIR;
    LabContext ctx(o);
    engine::World world({FIVELANES_ASSETS_DIR, {}, 1, false});
    auto table = AI::AIConfig::Load();
    const EHorse filler = DuelFiller(ctx.catalogue);
    for (const horseUnit& k : ctx.catalogue.kinds) {
        EHorse counter = table->againstDic.at(k.type);
        if (counter == EHorse::None) continue;
        SCOPED_TRACE(std::string(ToText(k.type)) + " countered by " + std::string(ToText(counter)));
        ASSERT_NE(counter, k.type);
        double points = 0;
        int n = 0;
        for (int lane = 1; lane <= fivelanes::kLaneCount; ++lane) {
            // The counter as the computer plays it (team B), and in the other seat.
            JobResult b = PlayDuel(ctx, filler, k.type, counter, lane, 1);
            JobResult a = PlayDuel(ctx, filler, counter, k.type, lane, 1);
            ASSERT_TRUE(a.finished && b.finished);
            points += b.Winner() == Team::B ? 1 : b.Winner() == Team::None ? 0.5 : 0;
            points += a.Winner() == Team::A ? 1 : a.Winner() == Team::None ? 0.5 : 0;
            n += 2;
        }
        EXPECT_GE(points / n, 0.5);
    }
}

}  // namespace

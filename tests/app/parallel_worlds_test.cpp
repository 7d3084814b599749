// Matches on threads of their own: every world keeps its own services, timers, skills, seams and
// random source, so matches played at the same time print what they print one after the other.
#include <gtest/gtest.h>

#include <fstream>
#include <latch>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Runner.h"

namespace {

std::string Scenario(const char* name) {
    std::ifstream in(std::string(FIVELANES_SCENARIOS) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Match {
    std::string script;
    std::uint64_t seed;
    std::string output;
    int code = -1;
};

void Play(Match& m) {
    fivelanes::RunnerOptions options;
    options.scriptText = m.script;
    options.seed = m.seed;
    options.assetsRoot = FIVELANES_ASSETS_DIR;
    std::ostringstream out;
    m.code = fivelanes::RunScript(options, out);
    m.output = out.str();
}

TEST(ParallelWorlds, MatchesOnTwoThreadsAtOncePrintWhatTheyPrintOneAfterTheOther) {
    // Each pair covers other parts: the computer and the standard shop, the random mode and its
    // repository, a run back to the menu and on; the same script twice shares every table.
    const std::string ai = Scenario("ai_hard_match.txt");
    const std::string random = Scenario("random_match.txt");
    const std::string twoPlayers = Scenario("two_players_match.txt");
    const std::vector<std::pair<Match, Match>> pairs = {
        {{ai, 7}, {random, 21}},
        {{twoPlayers, 3}, {ai, 11}},
        {{random, 5}, {random, 6}},
    };
    for (const auto& [first, second] : pairs) {
        Match a1 = first, b1 = second;
        Play(a1);
        Play(b1);
        ASSERT_EQ(a1.code, fivelanes::kRunOk) << a1.output;
        ASSERT_EQ(b1.code, fivelanes::kRunOk) << b1.output;
        ASSERT_NE(a1.output.find("result:"), std::string::npos);

        Match a2 = first, b2 = second;
        std::latch go(2);
        std::thread ta([&] {
            go.arrive_and_wait();
            Play(a2);
        });
        std::thread tb([&] {
            go.arrive_and_wait();
            Play(b2);
        });
        ta.join();
        tb.join();
        EXPECT_EQ(a2.code, a1.code);
        EXPECT_EQ(b2.code, b1.code);
        EXPECT_EQ(a2.output, a1.output);
        EXPECT_EQ(b2.output, b1.output);
    }
}

}  // namespace

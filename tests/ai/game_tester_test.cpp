// The balance tester: 10000 weighted draws among the price-3 kinds, one line per kind with the
// observed and the expected share; a damage of 0 weighs as 1 in both.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "ai/GameTester.h"
#include "game_ai_fixture.h"
#include "skills/SkillTable.h"

namespace {

using game_ai_test::CatalogueOverlay;

// Runs the balance tester on a catalogue cut down to three price-3 kinds and checks each logged
// line against the shares computed by hand. The overlay edits the catalogue and notes the kept
// kinds in order; a headless world then loads it, one frame starts the components, and the log is
// cleared so that only the tester's lines remain.
TEST(GameTester, LogsObservedAndExpectedSharesOfThePriceThreeKinds) {
    struct Case {
        std::vector<int> damage;  // of the first three price-3 kinds; the others leave price 3
        std::vector<std::string> expected;
    };
    // Both rows give the same shares: 2, 2, 4 out of 8, and 0, 1, 2 weighed as 1, 1, 2 out of 4.
    const Case cases[] = {{{2, 2, 4}, {"25", "25", "50"}}, {{0, 1, 2}, {"25", "25", "50"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.damage));
        std::vector<std::string> kinds;
        CatalogueOverlay overlay([&](nlohmann::json& so) {
            for (auto& h : so["horses"]) {
                if (h["price"] != 3) continue;
                if (kinds.size() < c.damage.size()) {
                    // The number of kinds kept so far is also the index of the next damage, so it
                    // must be read before the push.
                    h["damage"] = c.damage[kinds.size()];
                    kinds.push_back(h["type"]);
                } else {
                    h["price"] = 4;
                }
            }
        });
        engine::headless::HeadlessRunner runner({FIVELANES_ASSETS_DIR, overlay.dir(), 17, false});
        RegisterSkillTable();
        engine::GameObject::Create("Factories")->AddComponent<HorseFactory>();
        auto* tester = engine::GameObject::Create("Tester")->AddComponent<AI::GameTester>();
        runner.Frame();
        runner.log().entries.clear();
        tester->TestRandom();

        auto texts = runner.log().Texts();
        ASSERT_EQ(texts.size(), 3u);
        const std::regex line(R"((.+):(\d+)% 价格占比:(.+)%)");
        int observed = 0;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            std::smatch m;
            ASSERT_TRUE(std::regex_match(texts[i], m, line)) << texts[i];
            EXPECT_EQ(m[1], kinds[i]) << "catalogue order";
            EXPECT_EQ(m[3], c.expected[i]);
            EXPECT_NEAR(std::stoi(m[2]), std::stoi(c.expected[i]), 2);
            observed += std::stoi(m[2]);
        }
        // Three shares cut to whole percentages lose less than 1 each, so a total of 100 can drop
        // to 98 at the lowest.
        EXPECT_GE(observed, 98) << "the counts are whole percentages of 10000 draws";
    }
}

}  // namespace

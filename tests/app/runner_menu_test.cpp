// The runner's return to the menu: where `mode` and `menu` may stand in a script, and what a run
// refuses around them (a return before the end scene, moves between the menu and the next mode).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <variant>

#include "app/Runner.h"
#include "app/Script.h"

namespace {

using fivelanes::ParseScript;
using fivelanes::Script;
using fivelanes::ScriptCommand;
using fivelanes::ScriptError;

TEST(MenuScript, ModeStandsFirstOrRightAfterMenu) {
    auto parsed =
        ParseScript("mode ai Hard\nstart\nend\nmenu\nmode random\nend\nmenu\nmode ai Normal");
    ASSERT_TRUE(std::holds_alternative<Script>(parsed)) << std::get<ScriptError>(parsed).why;
    const Script& s = std::get<Script>(parsed);
    using K = ScriptCommand::Kind;
    ASSERT_EQ(s.commands.size(), 7u);
    EXPECT_EQ(s.commands[2].kind, K::Menu);
    EXPECT_EQ(s.commands[3].kind, K::Mode);
    EXPECT_EQ(s.commands[3].mode, fivelanes::PlayMode::Random);
    EXPECT_FALSE(s.commands[3].level.has_value());  // the level the run has reached carries on
    EXPECT_EQ(s.commands[6].level, AI::AIMode::Normal);

    const std::pair<const char*, const char*> bad[] = {
        {"start\nmode random", "mode must come before the first move or right after menu"},
        {"menu now", "expected \"menu\""},
        {"menu\nstart\nmode random", "mode must come before the first move or right after menu"},
    };
    for (auto [text, why] : bad) {
        SCOPED_TRACE(text);
        auto e = ParseScript(text);
        ASSERT_TRUE(std::holds_alternative<ScriptError>(e));
        EXPECT_NE(std::get<ScriptError>(e).why.find(why), std::string::npos)
            << std::get<ScriptError>(e).why;
    }
}

TEST(MenuScript, ReturnNeedsTheEndSceneAndMovesWaitForTheNextMode) {
    std::string match = "buy A cheapest 1\nbuy B cheapest 1\n";
    for (int lane = 2; lane <= 5; ++lane)
        match += "buy A cheapest " + std::to_string(lane) + "\nbuy B cheapest " +
                 std::to_string(lane) + "\n";
    std::string script =
        "mode two-players\nmenu\n" + match + "start\nend\nmenu\nbuy A cheapest 1\n";
    fivelanes::RunnerOptions o;
    o.scriptText = script;
    o.assetsRoot = FIVELANES_ASSETS_DIR;
    std::ostringstream out;
    EXPECT_EQ(fivelanes::RunScript(o, out), fivelanes::kRunOk);
    const std::string text = out.str();
    std::size_t early = text.find("script line 2: refused: the end scene is not shown\n");
    std::size_t result = text.find("result: ");
    std::size_t menu = text.find("\nmenu: ");
    std::size_t late = text.find("script line 16: refused: the match is over\n");
    ASSERT_NE(early, std::string::npos) << text;
    ASSERT_NE(result, std::string::npos) << text;
    ASSERT_NE(menu, std::string::npos) << text;
    ASSERT_NE(late, std::string::npos) << text;
    // The result is printed once, when the menu line leaves the end scene.
    EXPECT_LT(early, result);
    EXPECT_LT(result, menu);
    EXPECT_LT(menu, late);
    EXPECT_EQ(text.find("result: ", result + 1), std::string::npos);
}

}  // namespace

// The runner's script language and its contract: malformed lines, refusals in order with the
// log, exit codes, and the same output for the same script and seed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <variant>

#include "app/Runner.h"
#include "app/Script.h"
#include "engine/World.h"
#include "shop/HorseDesc.h"

namespace {

using fivelanes::ParseScript;
using fivelanes::RunnerOptions;
using fivelanes::Script;
using fivelanes::ScriptCommand;
using fivelanes::ScriptError;

// The seed and mode lines fill fields of the script and are not commands, so seven commands
// remain: pick, place, buy, undo, start, wait and end.
TEST(ScriptTest, ReadsEveryCommand) {
    auto parsed = ParseScript(
        "# comment\n\nseed 42\nmode two-players\npick A cheapest\nplace B 5  # trailing\n"
        "buy A 淑女 3\nundo B\nstart\nwait 1.5\nend");
    ASSERT_TRUE(std::holds_alternative<Script>(parsed)) << std::get<ScriptError>(parsed).why;
    const Script& s = std::get<Script>(parsed);
    EXPECT_EQ(s.seed, 42u);
    EXPECT_TRUE(s.mode.has_value());
    ASSERT_EQ(s.commands.size(), 7u);
    using K = ScriptCommand::Kind;
    EXPECT_EQ(s.commands[0].kind, K::Pick);
    EXPECT_EQ(s.commands[0].line, 5);
    // The word cheapest is stored as an empty kind, since the actual card can only be chosen once
    // the match runs.
    EXPECT_FALSE(s.commands[0].horse.has_value());
    EXPECT_EQ(s.commands[1].team, Team::B);
    EXPECT_EQ(s.commands[1].lane, 5);
    EXPECT_EQ(s.commands[2].horse, EHorse::淑女);
    EXPECT_EQ(s.commands[2].lane, 3);
    EXPECT_EQ(s.commands[5].seconds, 1.5);
    EXPECT_EQ(s.commands[6].kind, K::End);
}

// Each text has one bad line. The parser must report that line's number, counting from 1, and a
// reason that contains the given fragment.
TEST(ScriptTest, MalformedLinesNameTheLineAndTheReason) {
    struct Case {
        const char* text;
        int line;
        const char* why;
    };
    const std::string longLine = "start\n" + std::string(5000, 'x') + " 1";
    // The seed 18446744073709551616 is 2 to the power 64, one more than an unsigned 64-bit number
    // can hold, so it must be refused and not wrap to 0.
    const Case cases[] = {
        {"fly A", 1, "unknown command \"fly\""},
        {"start\n\npick C 淑女", 3, "unknown team \"C\""},
        {"pick A 骑士", 1, "unknown horse kind \"骑士\""},
        {"pick A None", 1, "unknown horse kind \"None\""},
        {"place A 0", 1, "not a lane number 1 to 5"},
        {"place A 6", 1, "not a lane number 1 to 5"},
        {"place A x", 1, "not a lane number"},
        {"buy A 淑女", 1, "expected \"buy A|B KIND|cheapest LANE\""},
        {"wait -1", 1, "not a number of seconds"},
        {"wait 600.5", 1, "not a number of seconds"},
        {"seed 18446744073709551616", 1, "is not a seed"},
        {longLine.c_str(), 2, "more than 4096"},
        {"seed -3", 1, "is not a seed"},
        {"mode computer", 1, "unknown mode \"computer\""},
        {"start\nseed 3", 2, "seed must come before the first move"},
        {"end now", 1, "expected \"end\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = ParseScript(c.text);
        ASSERT_TRUE(std::holds_alternative<ScriptError>(parsed));
        const auto& e = std::get<ScriptError>(parsed);
        EXPECT_EQ(e.line, c.line);
        // Matches a part of the reason, so the surrounding wording can change without breaking the
        // table.
        EXPECT_NE(e.why.find(c.why), std::string::npos) << e.why;
    }
}

struct Outcome {
    int code;
    std::string out;
};

// Runs a script in a fresh world and returns the exit code with everything printed. Without a seed
// argument the option stays empty, and an empty overlay path means the test adds no replacement
// assets.
Outcome Play(const std::string& script, std::optional<std::uint64_t> seed = {},
             std::filesystem::path overlay = {}) {
    RunnerOptions o;
    o.scriptText = script;
    o.seed = seed;
    o.assetsRoot = FIVELANES_ASSETS_DIR;
    o.assetsOverlay = overlay;
    std::ostringstream out;
    int code = fivelanes::RunScript(o, out);
    return {code, out.str()};
}

// The newline that ends the output adds no empty entry, so the last element is the last printed
// line. The tests that index from the back rely on this.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// The first line is a valid purchase, yet the output holds nothing but the error. The whole script
// is parsed before the first move is played.
TEST(RunnerTest, AMalformedScriptStopsBeforeAnyMove) {
    Outcome r = Play("buy A 初级骑士 1\nbuy B 初级骑士 9\n");
    EXPECT_EQ(r.code, fivelanes::kRunBadScript);
    EXPECT_EQ(r.out, "script line 2: lane \"9\" is not a lane number 1 to 5\n");
}

TEST(RunnerTest, RefusalsComeInOrderWithTheLogAndAnUnendedMatchIsUnfinished) {
    Outcome r = Play("buy B 初级骑士 1\nundo A\nbuy A 初级骑士 1\nplace B 1\nstart\nwait 1\n");
    EXPECT_EQ(r.code, fivelanes::kRunUnfinished);
    EXPECT_EQ(Lines(r.out), (std::vector<std::string>{
                                "warning: 服务不存在，服务类型为Cores::PlayModeConfig",
                                "info: 我没读到",
                                "script line 1: refused: not B's turn (A buys now)",
                                "script line 2: refused: A has no purchase to undo",
                                "info: A购买初级骑士成功,剩余金币9",
                                "script line 4: refused: B holds no horse: pick one first",
                                "script line 5: refused: the start button is not shown",
                                "result: unfinished",
                            }));
}

// The end scene's replay director ends once the end scene lets go of the replayed match; its
// last wait used to release the match's handle twice and corrupt the heap on the next frames
// (found by the monkey player; the sanitizer build reports it here).
TEST(RunnerTest, AReplayFromTheEndSceneEndsCleanlyAndTheRunGoesOn) {
    std::ifstream in(std::string(FIVELANES_SCENARIOS) + "/end_scene_replay.txt");
    std::stringstream script;
    // The scenario's text must end with a newline, or menu would join its last line. The menu
    // command leaves the end scene, and the two seconds of waiting keep frames running after the
    // replayed match is let go.
    script << in.rdbuf() << "menu\nwait 2\n";
    Outcome run = Play(script.str());
    EXPECT_EQ(run.code, fivelanes::kRunOk) << run.out;
    EXPECT_NE(run.out.find("\nmenu: "), std::string::npos) << run.out;
}

TEST(RunnerTest, AWholeMatchEndsWithTheResultAndReplaysByteForByte) {
    std::string script = "mode two-players\n";
    for (int lane = 1; lane <= 5; ++lane) {
        script += "buy A cheapest " + std::to_string(lane) + "\n";
        script += "buy B 中级骑士 " + std::to_string(lane) + "\n";
    }
    script += "start\nend\nbuy A cheapest 1\n";
    // Both runs get the same script and seed, and the outputs are compared as whole strings, so
    // any unseeded choice or leftover state between runs would show.
    Outcome first = Play(script, 3);
    Outcome second = Play(script, 3);
    EXPECT_EQ(first.code, fivelanes::kRunOk);
    EXPECT_EQ(first.out, second.out);
    auto lines = Lines(first.out);
    ASSERT_GE(lines.size(), 3u);
    // The cheapest card is the first price-1 card on the panel.
    EXPECT_EQ(lines[2], "info: A购买初级骑士成功,剩余金币9");
    // Guards the indexing from the back: size() is unsigned, so subtracting 7 from a shorter list
    // would wrap to a huge index.
    ASSERT_GE(lines.size(), 7u);
    // The output ends with seven lines: this refusal, the five lanes, and the result. Lane n
    // therefore sits at size - 7 + n.
    EXPECT_EQ(lines[lines.size() - 7], "script line 14: refused: the match is over");
    // The lanes one by one, between the log and the result: on lane 3 the knight's storm (+2)
    // beats the 中级骑士.
    for (int lane = 1; lane <= 5; ++lane)
        EXPECT_EQ(lines[lines.size() - 7 + static_cast<std::size_t>(lane)].rfind(
                      "lane " + std::to_string(lane) +
                          (lane == 3 ? ": A队得分 · 初级骑士击败中级骑士"
                                     : ": B队得分 · 中级骑士击败初级骑士"),
                      0),
                  0u)
            << lines[lines.size() - 7 + static_cast<std::size_t>(lane)];
    // A wins only lane 3 and B the other four, so the result agrees with the lane lines above.
    EXPECT_EQ(lines.back(), "result: A=1 B=4 winner=B");
}

TEST(RunnerTest, AnOverlaidCatalogueReplacesTheShippedOne) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes that run at the same time from sharing a
    // directory.
    fs::path dir =
        fs::temp_directory_path() / ("fivelanes_runner_" + std::to_string(::getpid()) + "_overlay");
    fs::create_directories(dir / "data");
    // Starts from the shipped catalogue and changes a single price, so everything else about the
    // match stays as usual.
    std::ifstream in(fs::path(FIVELANES_ASSETS_DIR) / "data" / "HorseSO.json");
    auto catalogue = nlohmann::json::parse(in);
    for (auto& h : catalogue["horses"])
        if (h["type"] == "初级骑士") h["price"] = 3;
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before Play reads it.
    std::ofstream(dir / "data" / "HorseSO.json") << catalogue.dump();

    Outcome r = Play("buy A 初级骑士 1\nquit\n", {}, dir);
    // The overlay raises the price from 1 to 3, so A is left with 7 coins. The shipped catalogue
    // would leave 9, as in the tests above.
    EXPECT_NE(r.out.find("info: A购买初级骑士成功,剩余金币7\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.code, fivelanes::kRunOk);

    // A refused catalogue: the run says why and exits with a failure, however it went on.
    std::ofstream(dir / "data" / "HorseSO.json") << R"({"baseHorse": "BaseHorse", "horses": 3})";
    // The quit command alone would give kRunOk, as in the run before, so the failure code must
    // come from the refused catalogue.
    r = Play("quit\n", {}, dir);
    // Removed before the checks, so the directory is gone even when they fail.
    fs::remove_all(dir);
    EXPECT_NE(r.out.find("error: "), std::string::npos) << r.out;
    EXPECT_EQ(r.code, fivelanes::kRunFailed);
}

}  // namespace

namespace {

// Which horses' tooltip boxes are shown, by team, in the world the script left.
std::vector<Team> ShownTooltips(engine::World& world) {
    // Tests activeInHierarchy and not the box's own flag, because a box under an inactive parent
    // is not visible either. Horses without a box are skipped.
    std::vector<Team> shown;
    for (const auto& obj : world.activeScene()->objects())
        if (auto* desc = obj->GetComponent<HorseDesc>())
            if (auto* root = desc->root.get(); root && root->gameObject()->activeInHierarchy())
                shown.push_back(desc->team());
    return shown;
}

// The three cases separate the two conditions for a box: the pointer must rest on that horse's
// marker, and the horse must be face up. In the last case B has moved, so A's horse is revealed
// and shows its box.
TEST(RunnerTest, PointRestsThePointerOnAMarkerAndItsHorseShowsItsTooltip) {
    struct Case {
        const char* moves;
        std::vector<Team> shown;
    };
    // Two players: A's horse lies face down until B has moved, and shows no box meanwhile.
    const Case cases[] = {
        {"buy A cheapest 1\npoint A 1\n", {}},
        {"buy A cheapest 1\nbuy B 狂豚 1\npoint B 1\n", {Team::B}},
        {"buy A cheapest 1\nbuy B 狂豚 1\npoint A 1\n", {Team::A}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        RunnerOptions o;
        o.scriptText = std::string("mode two-players\n") + c.moves;
        o.assetsRoot = FIVELANES_ASSETS_DIR;
        // Starts with a value that no case expects. If atEnd never ran, the first case, which
        // expects an empty list, would fail instead of passing by accident.
        std::vector<Team> shown{Team::None};
        // The world exists only during the run, so the boxes are read in this callback and copied
        // out as plain team values, not as pointers into the scene.
        o.atEnd = [&](engine::World& w) { shown = ShownTooltips(w); };
        std::ostringstream out;
        // The exit code is ignored because these scripts stop in the middle of a match. Only the
        // state of the boxes matters here.
        fivelanes::RunScript(o, out);
        EXPECT_EQ(shown, c.shown) << out.str();
    }
}

}  // namespace

#pragma once
// The headless runner: plays a scripted match (in the random-mode scene for `mode random`, else
// in the standard match scene) through the same input path a player uses (it clicks the open
// button, the cards and the lane markers at their screen points), prints every log line as
// "info: TEXT", "warning: TEXT" or "error: TEXT" in order, and last
// "result: A=<score> B=<score> winner=<A|B|None>" (the scores as the end scene shows them). A
// `menu` line returns from the end scene to the menu: it prints that match's result and
// "menu: <n> objects, <n> behaviours, <n> routines, services: <classes>", what the run still
// holds, and the next `mode` line starts another match. A move the game refuses is reported as
// "script line N: refused: <why>" and the script goes on; so does an `expect` line that does not
// hold, reported as "script line N: expected …", after which the run exits with 4. The same script
// and seed give the same output, byte for byte.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "app/Script.h"

namespace engine {
class World;
}

namespace fivelanes {

// Exit codes of the runner.
inline constexpr int kRunOk = 0;
inline constexpr int kRunFailed = 1;
inline constexpr int kRunBadScript = 2;
inline constexpr int kRunUnfinished = 3;
// An `expect` line did not hold ("script line N: expected …, heard …").
inline constexpr int kRunExpectationFailed = 4;

struct RunnerOptions {
    std::string scriptText;
    // Overrides the script's own seed line.
    std::optional<std::uint64_t> seed;
    int fps = 60;
    std::filesystem::path assetsRoot;
    // Files here replace the shipped assets of the same relative path.
    std::filesystem::path assetsOverlay;
    // Called once the script has run, with the match's world still alive (for a screenshot).
    std::function<void(engine::World&)> atEnd;
    // The run stands in for the window, which has a clipboard (for a screenshot of the window).
    bool clipboard = false;
};

// The seed when neither the command line nor the script gives one.
inline constexpr std::uint64_t kDefaultSeed = 5489;
// Game seconds that `end` waits for the match to end.
inline constexpr double kEndTimeout = 600;

int RunScript(const RunnerOptions& options, std::ostream& out);
// Replays a match code as the runner plays a script, with the same output. A text that is no
// code of this version, or a code with a move the game refuses, prints one line naming why to
// `err` and nothing to `out`, and returns kRunBadScript.
int RunReplay(const RunnerOptions& options, std::string_view code, std::ostream& out,
              std::ostream& err);

// What a player at the device sees when it is asked for a move: whose turn the shop gives, each
// side's coins and horses, and every lane's horses (a face-down horse is marked hidden; its kind
// is still filled in, a fair player ignores it).
struct BoardView {
    struct Side {
        EHorse kind = EHorse::None;
        int damage = 0;
        bool hidden = false;
    };
    Team turn = Team::None;
    // The start button is shown: nobody can buy any more.
    bool startShown = false;
    std::array<int, 3> coins{};   // by Team value
    std::array<int, 3> horses{};  // horses bought, by Team value
    // lanes[i] is lane i + 1; sides by Team value.
    std::array<std::array<Side, 3>, kLaneCount> lanes{};
};

// Asked for the next move with the board as it stands; no command ends the shopping.
using MovePolicy = std::function<std::optional<ScriptCommand>(const BoardView&)>;

struct MatchOutcome {
    bool finished = false;
    int scoreA = 0;
    int scoreB = 0;
    Team winner = Team::None;
    // The script that replays this match in the runner: same seed, same output.
    std::string script;
};

// Plays one match of `setup` (its seed, mode and level; its commands are ignored) in which the
// policy makes every move of the side or sides a script moves, as the runner plays a script:
// once the start button is shown it clicks it and waits for the end scene. A move the game
// refuses ends the match unfinished. The log goes to `out` exactly as RunScript prints it.
MatchOutcome PlayMatch(const RunnerOptions& options, const Script& setup, const MovePolicy& policy,
                       std::ostream& out);

}  // namespace fivelanes

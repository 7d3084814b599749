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
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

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
};

// The seed when neither the command line nor the script gives one.
inline constexpr std::uint64_t kDefaultSeed = 5489;
// Game seconds that `end` waits for the match to end.
inline constexpr double kEndTimeout = 600;

int RunScript(const RunnerOptions& options, std::ostream& out);

}  // namespace fivelanes

#pragma once
// What the command line asked for, once parsed: shared by the headless runs in the executable and
// the window module that draws.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {
class World;
}

namespace fivelanes {

struct AppOptions {
    std::string scriptFile;
    std::optional<std::uint64_t> seed;
    int fps = 60;
    std::string assets;
    std::string screenshot;
    int frames = 60;
    bool framesGiven = false;  // --frames on the command line (after a script: extra frames)
    int scene = 0;
    int shotWidth = 1920;
    int shotHeight = 1080;
    std::optional<std::string> replayCode;  // --replay: a match code instead of a script
    // --measure: the window prints when its first frame came and what its frames cost.
    bool measure = false;
    std::chrono::steady_clock::time_point started;  // when the process started
};

// Plays the script file headless and prints its log on standard output; `atEnd` (if set) runs
// with the match's world once the script has run. Returns the runner's exit code.
int PlayScriptFile(const AppOptions& options, const std::function<void(engine::World&)>& atEnd);
// Replays options.replayCode as the runner plays a script: its output on standard output (none
// when `quiet`), and `atEnd` where the replay stops. Returns the runner's exit code.
int PlayReplayCode(const AppOptions& options, bool quiet,
                   const std::function<void(engine::World&)>& atEnd);

}  // namespace fivelanes

// Whole scripted matches in one process, and the frame in which nothing happens.
//   fivelanes_bench --benchmark_filter='Match|Idle' --benchmark_repetitions=5
//   --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "app/BuildList.h"
#include "app/Runner.h"
#include "FightScript.h"
#include "engine/World.h"
#include "engine/headless/HeadlessBackend.h"

namespace {

// The two-player scenario (ten purchases in turns, an undo, refused moves, the fight, the end)
// played again and again; every run's output must be the first one's, byte for byte.
void WholeHeadlessMatch(benchmark::State& state) {
    fivelanes::RunnerOptions options;
    options.scriptText =
        bench::ReadFile(FIVELANES_SOURCE_DIR "/tests/scenarios/two_players_match.txt");
    options.assetsRoot = FIVELANES_ASSETS_DIR;
    std::string first;
    for (auto _ : state) {
        std::ostringstream out;
        if (fivelanes::RunScript(options, out) != fivelanes::kRunOk) {
            state.SkipWithError("the match did not finish");
            return;
        }
        if (first.empty()) {
            first = out.str();
        } else if (out.str() != first) {
            state.SkipWithError("a run printed something else than the first");
            return;
        }
    }
    state.counters["matches_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(WholeHeadlessMatch)->Unit(benchmark::kMicrosecond);

// The match scene while a player thinks: the shop is shown, no input, nothing moving.
void IdleShopFrame(benchmark::State& state) {
    engine::WorldConfig config;
    config.assetsRoot = FIVELANES_ASSETS_DIR;
    engine::headless::HeadlessRunner runner(config);
    runner.world().SetBuildList(fivelanes::BuildList());
    runner.world().LoadSceneNow(1);
    runner.Frames(300);  // the opening animations are over
    for (auto _ : state) runner.Frame();
}
BENCHMARK(IdleShopFrame);

// The menu with nobody touching it.
void IdleMenuFrame(benchmark::State& state) {
    engine::WorldConfig config;
    config.assetsRoot = FIVELANES_ASSETS_DIR;
    engine::headless::HeadlessRunner runner(config);
    runner.world().SetBuildList(fivelanes::BuildList());
    runner.world().LoadSceneNow(0);
    runner.Frames(300);
    for (auto _ : state) runner.Frame();
}
BENCHMARK(IdleMenuFrame);

}  // namespace

// The cost of one headless frame: 1,000 idle behaviours, and 1,000 running routines.
#include <benchmark/benchmark.h>

#include "engine/GameObject.h"
#include "engine/headless/HeadlessBackend.h"

using namespace engine;

namespace {

// The empty override leaves only the engine's own cost of visiting each behaviour.
struct Idle : Behaviour {
    void Update() override {}
};

void BM_FrameWithIdleBehaviours(benchmark::State& state) {
    headless::HeadlessRunner runner;
    for (int i = 0; i < state.range(0); ++i) GameObject::Create("idle")->AddComponent<Idle>();
    // One untimed frame first, so that work done once for new objects stays out of the
    // measurement.
    runner.Frame();
    for (auto _ : state) runner.Frame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithIdleBehaviours)->Arg(1000);

// Each instance keeps one endless routine alive, resumed once per frame.
struct Runner : Behaviour {
    int ticks = 0;
    Routine Loop() {
        for (;;) {
            // Without this wait the loop would never hand control back to the frame.
            co_await NextFrame{};
            ++ticks;
        }
    }
    void Start() override { StartRoutine(Loop()); }
};

void BM_FrameWithRunningRoutines(benchmark::State& state) {
    headless::HeadlessRunner runner;
    for (int i = 0; i < state.range(0); ++i) GameObject::Create("r")->AddComponent<Runner>();
    runner.Frame();
    for (auto _ : state) runner.Frame();
    // Items are routines times frames, so the reported rate is per routine resumed, not per frame.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithRunningRoutines)->Arg(1000);

}  // namespace

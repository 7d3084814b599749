// The fight's cost against a bare kernel of the same lane rules. Each iteration plays one whole
// fight (five lanes, ten horses without abilities, from the start to the last arrival); the
// counters give the cost of one step (the world's physics step and logic step: movement, statuses,
// numbers and labels, meetings, arrivals, timers, the lane report) and, for the engine, its ratio
// to the kernel measured in the same run. Medians:
//   fivelanes_bench --benchmark_filter=Fight --benchmark_repetitions=5
//   --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "FightKernel.h"
#include "FightScript.h"
#include "battle/RoadManager.h"
#include "engine/World.h"
#include "services/ServiceLocator.h"

namespace {

using Clock = std::chrono::steady_clock;

bench::KernelSetup BoardAtFightStart() {
    bench::KernelSetup setup;
    bench::WithFightStarted([&](engine::World&) { setup = bench::ReadSetup(); });
    return setup;
}

// Seconds for one whole kernel fight: the median of a few batches.
double KernelFightSeconds(const bench::KernelSetup& setup) {
    std::vector<double> batches;
    for (int b = 0; b < 7; ++b) {
        auto t0 = Clock::now();
        for (int i = 0; i < 200; ++i) benchmark::DoNotOptimize(bench::FightKernel::Play(setup));
        batches.push_back(std::chrono::duration<double>(Clock::now() - t0).count() / 200);
    }
    std::nth_element(batches.begin(), batches.begin() + 3, batches.end());
    return batches[3];
}

void BareFightKernel(benchmark::State& state) {
    const bench::KernelSetup setup = BoardAtFightStart();
    bench::KernelResult r;
    auto t0 = Clock::now();
    for (auto _ : state) {
        r = bench::FightKernel::Play(setup);
        benchmark::DoNotOptimize(r);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    state.counters["steps"] = r.steps;
    state.counters["step_ns"] = seconds * 1e9 / static_cast<double>(state.iterations() * r.steps);
}
BENCHMARK(BareFightKernel)->Unit(benchmark::kMicrosecond);

// The engine's fight step by step: the world's whole physics step and whole logic step, as a
// frame runs them (every behaviour's FixedUpdate and LogicStep: the road manager's passes, the
// timers, the lane report; the routines waiting for either step). The frame around them is
// measured below.
void EngineFightStep(benchmark::State& state) {
    bench::KernelSetup setup;
    bench::KernelResult kernel;
    int steps = 0;
    double seconds = 0;
    for (auto _ : state) {
        bench::WithFightStarted([&](engine::World& world) {
            auto* manager = Services::ServiceLocator::Get<RoadManager>();
            setup = bench::ReadSetup();
            steps = 0;
            auto t0 = Clock::now();
            while (manager->IfStart() && steps < 100000) {
                world.PhysicsStep();
                world.LogicStep();
                ++steps;
            }
            const double t = std::chrono::duration<double>(Clock::now() - t0).count();
            seconds += t;
            state.SetIterationTime(t);
        });
    }
    kernel = bench::FightKernel::Play(setup);
    if (std::abs(kernel.steps - steps) > 1) {
        state.SkipWithError("the kernel's fight does not last as long as the engine's");
        return;
    }
    const double engineStep = seconds / static_cast<double>(state.iterations() * steps);
    // The kernel's time per step, measured now, in this run.
    const double kernelStep = KernelFightSeconds(setup) / kernel.steps;
    state.counters["steps"] = steps;
    state.counters["step_ns"] = engineStep * 1e9;
    state.counters["kernel_step_ns"] = kernelStep * 1e9;
    state.counters["x_kernel"] = engineStep / kernelStep;
}
BENCHMARK(EngineFightStep)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(40);

// Whole headless frames of the fight (input, pointer events, every behaviour's passes, routines,
// destruction), from the start to the end of the fight.
void HeadlessFightFrame(benchmark::State& state) {
    int frames = 0;
    double seconds = 0;
    for (auto _ : state) {
        bench::WithFightStarted([&](engine::World& world) {
            auto* manager = Services::ServiceLocator::Get<RoadManager>();
            frames = 0;
            auto t0 = Clock::now();
            while (manager->IfStart() && frames < 100000) {
                world.Step(1.0 / 60);
                ++frames;
            }
            const double t = std::chrono::duration<double>(Clock::now() - t0).count();
            seconds += t;
            state.SetIterationTime(t);
        });
    }
    state.counters["frames"] = frames;
    state.counters["frame_ns"] = seconds * 1e9 / static_cast<double>(state.iterations() * frames);
}
BENCHMARK(HeadlessFightFrame)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(40);

}  // namespace

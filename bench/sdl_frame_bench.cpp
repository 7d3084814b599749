// Frame costs of the SDL backend on the offscreen driver (software renderer, the slowest path):
// an idle menu, a busy board with moving sprites and changing labels, the start-up to the first
// drawn frame, and rasterising one label. Report medians:
//   fivelanes_bench --benchmark_filter=Sdl --benchmark_repetitions=5
//   --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "FightScript.h"
#include "app/BuildList.h"
#include "battle/RoadManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/World.h"
#include "engine/sdl/SceneRenderer.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "services/ServiceLocator.h"

namespace {

using Clock = std::chrono::steady_clock;

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

engine::WorldConfig Assets() {
    engine::WorldConfig c;
    c.assetsRoot = FIVELANES_ASSETS_DIR;
    return c;
}

// FIVELANES_BENCH_WINDOW=1 measures a real window instead (under a display, e.g. xvfb-run),
// with the renderer SDL picks there and no vsync.
engine::sdl::SdlOptions Offscreen() {
    engine::sdl::SdlOptions o;
    o.offscreen = std::getenv("FIVELANES_BENCH_WINDOW") == nullptr;
    o.vsync = false;
    o.width = 1920;
    o.height = 1080;
    return o;
}

void SdlIdleMenuFrame(benchmark::State& state) {
    engine::World world(Assets());
    engine::sdl::SdlBackend backend(Offscreen());
    world.SetBackend(&backend);
    world.SetBuildList(fivelanes::BuildList());
    world.LoadSceneNow(0);
    for (int i = 0; i < 10; ++i) world.Step(1.0 / 60);  // pictures and labels are loaded
    for (auto _ : state) world.Step(1.0 / 60);
    world.SetBackend(nullptr);
}
BENCHMARK(SdlIdleMenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// A frame that differs from the last one: the whole menu drawn again.
void SdlMenuRedraw(benchmark::State& state) {
    engine::World world(Assets());
    engine::sdl::SdlBackend backend(Offscreen());
    world.SetBackend(&backend);
    world.SetBuildList(fivelanes::BuildList());
    world.LoadSceneNow(0);
    for (int i = 0; i < 10; ++i) world.Step(1.0 / 60);
    for (auto _ : state) backend.Redraw(world);
    world.SetBackend(nullptr);
}
BENCHMARK(SdlMenuRedraw)->Unit(benchmark::kMillisecond)->UseRealTime();

// The fight of the benchmarks' scripted match (ten horses on five lanes), every frame drawn by
// the window backend: one iteration is the whole fight. The pictures are loaded in a frame drawn
// before the clock starts, as the match scene has them before its fight. frame_ms and p99_ms are
// the median and the 99th percentile of the frames' wall time; cpu_ms and cpu_p99_ms the same of
// the drawing thread's processor time, which a busy machine does not inflate.
void SdlFiveLaneFightFrame(benchmark::State& state) {
    std::vector<double> wall, cpu;
    int fighting = 0;
    for (auto _ : state) {
        bench::WithFightStarted([&](engine::World& world) {
            auto* manager = Services::ServiceLocator::Get<RoadManager>();
            engine::Backend* headless = world.backend();
            engine::sdl::SdlBackend backend(Offscreen());
            world.SetBackend(&backend);
            backend.Redraw(world);
            double total = 0;
            for (int frame = 0; manager->IfStart() && frame < 100000; ++frame) {
                auto t0 = Clock::now();
                double c0 = ThreadCpuSeconds();
                world.Step(1.0 / 60);
                double t = std::chrono::duration<double>(Clock::now() - t0).count();
                cpu.push_back((ThreadCpuSeconds() - c0) * 1000);
                wall.push_back(t * 1000);
                total += t;
                ++fighting;
            }
            state.SetIterationTime(total);
            world.SetBackend(headless);
        });
    }
    auto at = [](std::vector<double>& v, double q) {
        if (v.empty()) return 0.0;
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, static_cast<std::size_t>(q * double(v.size())))];
    };
    state.counters["frames"] = static_cast<double>(fighting) / double(state.iterations());
    state.counters["frame_ms"] = at(wall, 0.5);
    state.counters["p99_ms"] = at(wall, 0.99);
    state.counters["cpu_ms"] = at(cpu, 0.5);
    state.counters["cpu_p99_ms"] = at(cpu, 0.99);
}
BENCHMARK(SdlFiveLaneFightFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// Ten horses running over the board, each with a label whose number changes every frame.
class Runner : public engine::Behaviour {
  public:
    float phase = 0;
    engine::Text* label = nullptr;
    void Update() override {
        phase += engine::Time::deltaTime();
        auto p = transform()->position();
        transform()->SetPosition({std::fmod(p.x + 0.05f + 9.6f, 19.2f) - 9.6f, p.y, 0});
        if (label) label->SetText("伤害 " + std::to_string(static_cast<int>(phase * 60) % 100));
    }
};

void SdlBusyBoardFrame(benchmark::State& state) {
    engine::World world(Assets());
    engine::sdl::SdlBackend backend(Offscreen());
    world.SetBackend(&backend);
    auto* cam = engine::GameObject::Create("Main Camera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>();
    auto sprite = [&](const std::string& tex, float ppu, engine::Vec3 at, int order) {
        auto* obj = engine::GameObject::Create(tex);
        obj->transform()->SetPosition(at);
        auto* sr = obj->AddComponent<engine::SpriteRenderer>();
        auto t = world.resources().LoadTexture(tex);
        sr->sprite = engine::Sprite::Create(
            t, {0, 0, static_cast<float>(t->width), static_cast<float>(t->height)}, {0.5f, 0.5f},
            ppu);
        sr->sortingOrder = order;
        return obj;
    };
    sprite("Board", 100, {0, 0, 0}, -10);
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    const char* kinds[] = {"初级骑士", "荒原豚", "小孩", "教官", "中级骑士",
                           "狂豚",     "淑女",   "救星", "无面", "蛇牙"};
    for (int i = 0; i < 10; ++i) {
        float y = 2.72f - 1.36f * static_cast<float>(i % 5);
        auto* horse = sprite(kinds[i], 200, {-8.0f + 1.6f * static_cast<float>(i), y, 0}, 1);
        horse->GetComponent<engine::SpriteRenderer>()->flipX = i >= 5;
        auto* runner = horse->AddComponent<Runner>();
        auto* labelObj = engine::GameObject::Create("Label", canvas->transform());
        labelObj->AddComponent<engine::RectTransform>()->Set(
            {0, 1}, {120, -40.0f - 60 * static_cast<float>(i)}, {220, 56});
        runner->label = labelObj->AddComponent<engine::Text>();
        runner->label->fontSize = 36;
    }
    for (int i = 0; i < 10; ++i) world.Step(1.0 / 60);
    for (auto _ : state) world.Step(1.0 / 60);
    state.counters["labels_rasterised_per_frame"] =
        benchmark::Counter(static_cast<double>(backend.scene().labelsRasterised()),
                           benchmark::Counter::kAvgIterations);
    world.SetBackend(nullptr);
}
BENCHMARK(SdlBusyBoardFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// From nothing to the first drawn frame of the menu: backend, font, scene, pictures.
void SdlStartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        engine::World world(Assets());
        engine::sdl::SdlBackend backend(Offscreen());
        world.SetBackend(&backend);
        world.SetBuildList(fivelanes::BuildList());
        world.LoadSceneNow(0);
        world.Step(1.0 / 60);
        benchmark::DoNotOptimize(backend.framesDrawn());
        world.SetBackend(nullptr);
    }
}
BENCHMARK(SdlStartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Entering a match from the menu: the match scene's load and its first drawn frame, with the
// pictures preloaded while the menu was shown (arg 1, as the game's window does) or not (arg 0).
void SdlEnterMatchFrame(benchmark::State& state) {
    for (auto _ : state) {
        engine::World world(Assets());
        engine::sdl::SdlOptions options = Offscreen();
        options.preloadPictures = state.range(0) != 0;
        engine::sdl::SdlBackend backend(options);
        world.SetBackend(&backend);
        world.SetBuildList(fivelanes::BuildList());
        world.LoadSceneNow(0);
        for (int i = 0; i < 3; ++i) world.Step(1.0 / 60);
        backend.scene().textures().FinishPreloading();
        auto t0 = Clock::now();
        world.LoadSceneNow(1);
        world.Step(1.0 / 60);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        world.SetBackend(nullptr);
    }
}
BENCHMARK(SdlEnterMatchFrame)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// The frame when nothing has changed, for comparison with the frames below.
void SdlEmptyRedraw(benchmark::State& state) {
    engine::World world(Assets());
    engine::sdl::SdlBackend backend(Offscreen());
    world.SetBackend(&backend);
    for (auto _ : state) backend.Redraw(world);
    world.SetBackend(nullptr);
}
BENCHMARK(SdlEmptyRedraw)->Unit(benchmark::kMillisecond)->UseRealTime();

// Laying out, rasterising and uploading one two-line Chinese label, the work the label cache
// saves in every frame in which the label has not changed (arg 1: changed every time; arg 0:
// unchanged, served from the cache).
void SdlLabelFrame(benchmark::State& state) {
    engine::World world(Assets());
    engine::sdl::SdlBackend backend(Offscreen());
    world.SetBackend(&backend);
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* obj = engine::GameObject::Create("Label", canvas->transform());
    obj->AddComponent<engine::RectTransform>()->Set({0.5f, 0.5f}, {0, 0}, {480, 200});
    auto* text = obj->AddComponent<engine::Text>();
    text->fontSize = 28;
    const bool change = state.range(0) != 0;
    int n = 0;
    for (auto _ : state) {
        if (change || n == 0)
            text->SetText(
                "<size=135%><color=orange>暴风雨</color></size>\n冰雨：开战时随机冻结其他路上至多" +
                std::to_string(++n) + "名对手");
        backend.scene().Prepare(world);
    }
    world.SetBackend(nullptr);
}
BENCHMARK(SdlLabelFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

#pragma once
// Helpers for the timer tests: a headless world, a recorder of timer events in the order they
// were raised, and a behaviour that runs an action inside a frame's Update or a logic step.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Callback.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/headless/HeadlessBackend.h"

namespace MyTimer::testing {

// Frames of `seconds` from now on, each one logic step of the same length and counted in full
// (the engine caps a frame's catch-up), so that a test can reason in whole steps.
inline void StepsOf(engine::headless::HeadlessRunner& runner, double seconds) {
    engine::TimeState& time = runner.world().time();
    time.maximumDeltaTime = 1000;
    time.logicDeltaTime = static_cast<float>(seconds);
    time.RestartFixedSteps();
    runner.SetFrameTime(seconds);
}

// Records "tick", "pause", "resume" and "complete" as the timer raises them.
struct EventLog {
    std::vector<std::string> events;
    template <typename T>
    void Watch(T& timer) {
        using Value = std::decay_t<decltype(timer.Current())>;
        timer.OnTick.Add(engine::Callback<Value>([this](Value) { events.push_back("tick"); }));
        timer.OnPause.Add(engine::Callback<Value>([this](Value) { events.push_back("pause"); }));
        timer.OnResume.Add(engine::Callback<Value>([this](Value) { events.push_back("resume"); }));
        timer.OnComplete.Add(engine::Callback<>([this] { events.push_back("complete"); }));
    }
    std::size_t Count(const std::string& e) const {
        return static_cast<std::size_t>(std::count(events.begin(), events.end(), e));
    }
};

// Runs `action` once, in the Update of the next frame, or (inLogicStep) in its logic step.
class InFrame : public engine::Behaviour {
  public:
    std::function<void()> action;
    bool inLogicStep = false;
    void LogicStep() override {
        if (inLogicStep) Run();
    }
    void Update() override {
        if (!inLogicStep) Run();
    }

  private:
    void Run() {
        if (!action) return;
        auto a = std::move(action);
        action = nullptr;
        a();
    }
};

inline InFrame* MakeInFrame(bool inLogicStep = false) {
    auto* f = engine::GameObject::Create("InFrame")->AddComponent<InFrame>();
    f->inLogicStep = inLogicStep;
    return f;
}

}  // namespace MyTimer::testing

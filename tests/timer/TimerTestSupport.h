#pragma once
// Helpers for the timer tests: a headless world, a recorder of timer events in the order they
// were raised, and a behaviour that runs an action inside a frame's Update.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Callback.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/headless/HeadlessBackend.h"

namespace MyTimer::testing {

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

// Runs `action` once, in the Update of the next frame.
class InFrame : public engine::Behaviour {
  public:
    std::function<void()> action;
    void Update() override {
        if (!action) return;
        auto a = std::move(action);
        action = nullptr;
        a();
    }
};

inline InFrame* MakeInFrame() {
    return engine::GameObject::Create("InFrame")->AddComponent<InFrame>();
}

}  // namespace MyTimer::testing

#include "timer/GameCycle.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace MyTimer {

namespace {
constexpr EInvokeMode kModes[] = {EInvokeMode::FixedUpdate, EInvokeMode::Update,
                                  EInvokeMode::LateUpdate, EInvokeMode::LogicStep};
}

namespace {
// The world's driver; a weak handle, so a destroyed driver reads as absent.
struct Driver {
    engine::Ref<GameCycle> instance;
};
}  // namespace

GameCycle* GameCycle::Instance() {
    if (!engine::World::exists()) return nullptr;
    engine::Ref<GameCycle>& instance = engine::World::current().State<Driver>().instance;
    GameCycle* current = instance.get();
    if (!current || current->destroyed() || current->gameObject()->destroyed()) {
        engine::GameObject* obj = engine::GameObject::Create("GameCycleForTimer");
        current = obj->AddComponent<GameCycle>();
        instance = current;
    }
    return current;
}

void GameCycle::Awake() {
    // Entries may already exist when timers attached before a deferred Awake (scene builds).
    for (EInvokeMode mode : kModes) {
        cycle.try_emplace(mode);
        temp.try_emplace(mode);
    }
    StartRoutine(DelayAttach());
    StartRoutine(DelayAttachLogic());
}

void GameCycle::Invoke(EInvokeMode mode) {
    auto it = cycle.find(mode);
    if (it != cycle.end() && !it->second.Empty()) it->second.Invoke();
}

void GameCycle::FixedUpdate() {
    Invoke(EInvokeMode::FixedUpdate);
}
void GameCycle::LogicStep() {
    Invoke(EInvokeMode::LogicStep);
}
void GameCycle::Update() {
    Invoke(EInvokeMode::Update);
}
void GameCycle::LateUpdate() {
    Invoke(EInvokeMode::LateUpdate);
}

void GameCycle::AttachToGameCycle(EInvokeMode mode, engine::Callback<> callBack) {
    temp[mode].Add(std::move(callBack));
}

void GameCycle::RemoveFromGameCycle(EInvokeMode mode, const engine::Callback<>& callBack) {
    if (auto it = cycle.find(mode); it != cycle.end()) it->second.Remove(callBack);
    if (auto it = temp.find(mode); it != temp.end()) it->second.Remove(callBack);
}

void GameCycle::Attach(EInvokeMode mode) {
    engine::CallbackList<>& pending = temp[mode];
    if (pending.Empty()) return;
    cycle[mode].Append(pending);
    pending.Clear();
}

engine::Routine GameCycle::DelayAttach() {
    for (;;) {
        for (EInvokeMode mode : kModes)
            if (mode != EInvokeMode::LogicStep) Attach(mode);
        co_await engine::EndOfFrame{};
    }
}

engine::Routine GameCycle::DelayAttachLogic() {
    for (;;) {
        Attach(EInvokeMode::LogicStep);
        co_await engine::NextLogicStep{};
    }
}

}  // namespace MyTimer

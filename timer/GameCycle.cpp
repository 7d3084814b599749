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

std::size_t GameCycle::Index(EInvokeMode mode) {
    return static_cast<std::size_t>(mode);
}

bool GameCycle::Known(EInvokeMode mode) {
    return static_cast<std::uint32_t>(mode) < kSlots;
}

void GameCycle::RemoveLast(Slot& slot, const engine::Callback<>& callBack) {
    for (auto it = slot.rbegin(); it != slot.rend(); ++it) {
        if (**it == callBack) {
            auto at = std::next(it).base();
            if (invocations_ > 0) removedWhileInvoking_.push_back(std::move(*at));
            slot.erase(at);
            return;
        }
    }
}

void GameCycle::Awake() {
    StartRoutine(DelayAttach());
    logicAttachEpoch_ = routineEpoch();
    Attach(EInvokeMode::LogicStep);
}

void GameCycle::Invoke(EInvokeMode mode) {
    const std::size_t i = Index(mode);
    if (cycle[i].empty()) return;
    // The callbacks present now, in order; those added or removed meanwhile do not change it.
    // The outermost invocation of a slot reuses the slot's buffer; a nested one takes its own.
    Snapshot local;
    const bool nested = invoking_[i];
    Snapshot& calls = nested ? local : snapshot_[i];
    // The slot's buffer keeps its length between invocations (every entry is written before it
    // is read): a slot of unchanged length is not cleared and filled with nulls each time.
    calls.resize(cycle[i].size());
    for (std::size_t k = 0; k < calls.size(); ++k) calls[k] = cycle[i][k].get();
    struct Release {
        GameCycle& driver;
        bool& invoking;
        bool nested;
        ~Release() {
            invoking = nested;
            if (--driver.invocations_ == 0) driver.removedWhileInvoking_.clear();
        }
    } release{*this, invoking_[i], nested};
    invoking_[i] = true;
    ++invocations_;
    for (const engine::Callback<>* cb : calls) (*cb)();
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
    // A slot the driver does not run would never call it.
    if (!Known(mode)) return;
    temp[Index(mode)].push_back(std::make_shared<const engine::Callback<>>(std::move(callBack)));
    if (mode == EInvokeMode::LogicStep) WaitToAttachLogic();
}

void GameCycle::WaitToAttachLogic() {
    // Before Awake the move at Awake takes it; after the driver's routines ended, nothing does.
    if (logicAttachWaiting_ || !awoken() || routineEpoch() != logicAttachEpoch_ || destroyed() ||
        gameObject()->destroyed())
        return;
    logicAttachWaiting_ = true;
    StartRoutine(DelayAttachLogic());
}

void GameCycle::RemoveFromGameCycle(EInvokeMode mode, const engine::Callback<>& callBack) {
    if (!Known(mode)) return;
    RemoveLast(cycle[Index(mode)], callBack);
    RemoveLast(temp[Index(mode)], callBack);
}

void GameCycle::Attach(EInvokeMode mode) {
    Slot& pending = temp[Index(mode)];
    if (pending.empty()) return;
    Slot& active = cycle[Index(mode)];
    active.insert(active.end(), std::make_move_iterator(pending.begin()),
                  std::make_move_iterator(pending.end()));
    pending.clear();
}

engine::Routine GameCycle::DelayAttach() {
    for (;;) {
        for (EInvokeMode mode : kModes)
            if (mode != EInvokeMode::LogicStep) Attach(mode);
        co_await engine::EndOfFrame{};
    }
}

engine::Routine GameCycle::DelayAttachLogic() {
    co_await engine::NextLogicStep{};
    logicAttachWaiting_ = false;
    Attach(EInvokeMode::LogicStep);
}

}  // namespace MyTimer

/*
 * Keeps two tables of callbacks: new ones wait in temp, and the DelayAttach routine moves them to
 * cycle, from which each engine phase runs its repeating list and then its one-shot list.
 */
#include "services/GlobalGameCycle.h"

namespace Services {

namespace {
constexpr EInvokeMode kModes[] = {EInvokeMode::FixedUpdate, EInvokeMode::NextFixedUpdate,
                                  EInvokeMode::Update,      EInvokeMode::NextUpdate,
                                  EInvokeMode::LateUpdate,  EInvokeMode::NextLateUpdate};
}

void GlobalGameCycle::Awake() {
    Service::Awake();
    for (EInvokeMode mode : kModes) {
        // Indexing a map creates the missing entry, so each mode starts with an empty list in both
        // tables.
        cycle[mode];
        temp[mode];
    }
    delayAttach_ = StartRoutine(DelayAttach());
}

void GlobalGameCycle::OnEnable() {
    // Routines end when the object is deactivated; pick attaching up again on reactivation.
    if (!delayAttach_.running()) delayAttach_ = StartRoutine(DelayAttach());
}

void GlobalGameCycle::AttachToGameCycle(EInvokeMode mode, engine::Callback<> callBack) {
    // A one-shot callback that attaches itself again while running lands here, so the clearing
    // after its dispatch does not drop it.
    temp[mode].Add(std::move(callBack));
}

void GlobalGameCycle::RemoveFromGameCycle(EInvokeMode mode, const engine::Callback<>& callBack) {
    // A callback attached twice, with one copy already active and one still pending, loses both
    // here.
    cycle[mode].Remove(callBack);
    temp[mode].Remove(callBack);
}

void GlobalGameCycle::Dispatch(EInvokeMode repeating, EInvokeMode once) {
    cycle[repeating].Invoke();
    // Only DelayAttach adds to cycle, so clearing after the call drops exactly what ran.
    cycle[once].Invoke();
    cycle[once].Clear();
}

void GlobalGameCycle::FixedUpdate() {
    Dispatch(EInvokeMode::FixedUpdate, EInvokeMode::NextFixedUpdate);
}
void GlobalGameCycle::Update() {
    Dispatch(EInvokeMode::Update, EInvokeMode::NextUpdate);
}
void GlobalGameCycle::LateUpdate() {
    Dispatch(EInvokeMode::LateUpdate, EInvokeMode::NextLateUpdate);
}

engine::Routine GlobalGameCycle::DelayAttach() {
    for (;;) {
        for (EInvokeMode mode : kModes) {
            cycle[mode].Append(temp[mode]);
            // Without this the same callback would be appended again at the next frame's end and
            // run twice, then three times.
            temp[mode].Clear();
        }
        co_await engine::EndOfFrame{};
    }
}

}  // namespace Services

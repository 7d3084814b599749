#pragma once
// GameCycle: the scene component that drives the timers. Timers add their step here; a step
// added during a frame becomes active at the end of that frame, so it first runs in the next one;
// a step on the logic clock becomes active at the end of the logic step it was added in (or that
// followed), so it first runs in the next logic step.
// The driver lives in the active scene as "GameCycleForTimer" and is destroyed with that scene.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Callback.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace MyTimer {

// Dispatch slots of the timer driver (distinct from the global game cycle's modes).
enum class EInvokeMode : std::int32_t {
    FixedUpdate = 0,
    Update = 1,
    LateUpdate = 2,
    LogicStep = 3
};

class GameCycle : public engine::Behaviour {
  public:
    // The current world's driver, created in the active scene when there is none (or the last
    // one has been destroyed). Null only when no engine world is running.
    static GameCycle* Instance();

    void Awake() override;
    void FixedUpdate() override;
    void LogicStep() override;
    void Update() override;
    void LateUpdate() override;

    // Queues the callback for `mode`; it becomes active at the end of the current frame.
    void AttachToGameCycle(EInvokeMode mode, engine::Callback<> callBack);
    // Removes the last occurrence from the active and the pending list; absent is no error.
    void RemoveFromGameCycle(EInvokeMode mode, const engine::Callback<>& callBack);

  private:
    // Moves the pending callbacks into the active lists now and at the end of every frame.
    engine::Routine DelayAttach();
    // The logic clock's: moves them at the end of the next logic step. It waits only while
    // something is pending, started by the first callback queued after the last move; nothing
    // else waits for logic steps, so this is the moment a routine resumed at every logic step
    // would have moved them.
    engine::Routine DelayAttachLogic();
    void WaitToAttachLogic();
    void Attach(EInvokeMode mode);
    void Invoke(EInvokeMode mode);

    // One slot's callbacks in order of addition, each held on the heap so that an invocation's
    // snapshot (the callbacks present when it begins) holds plain pointers.
    using Slot = std::vector<std::shared_ptr<const engine::Callback<>>>;
    using Snapshot = std::vector<const engine::Callback<>*>;
    static constexpr std::size_t kSlots = 4;
    static std::size_t Index(EInvokeMode mode);
    static bool Known(EInvokeMode mode);
    // Removes the last callback equal to `callBack`.
    void RemoveLast(Slot& slot, const engine::Callback<>& callBack);

    std::array<Slot, kSlots> cycle;
    std::array<Slot, kSlots> temp;
    // The snapshot buffers, reused; a nested invocation of a slot takes one of its own.
    std::array<Snapshot, kSlots> snapshot_;
    std::array<bool, kSlots> invoking_{};
    // Invocations running now (any slot), and the callbacks removed meanwhile: kept until the
    // outermost one ends, since a snapshot may still call them.
    int invocations_ = 0;
    Slot removedWhileInvoking_;
    // The logic clock's move: waiting for the end of a logic step, and the routine epoch it
    // belongs to (the driver's routines end with its deactivation; so does this move).
    bool logicAttachWaiting_ = false;
    std::uint32_t logicAttachEpoch_ = 0;
};

}  // namespace MyTimer

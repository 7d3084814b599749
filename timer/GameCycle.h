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
    // Moves the pending callbacks into the active lists now and at the end of every frame (of
    // every logic step for the logic clock's).
    engine::Routine DelayAttach();
    engine::Routine DelayAttachLogic();
    void Attach(EInvokeMode mode);
    void Invoke(EInvokeMode mode);

    // One slot's callbacks in order of addition. Shared, so that an invocation's snapshot (the
    // callbacks present when it begins) copies handles, not the callbacks themselves.
    using Slot = std::vector<std::shared_ptr<const engine::Callback<>>>;
    static constexpr std::size_t kSlots = 4;
    static std::size_t Index(EInvokeMode mode);
    static bool Known(EInvokeMode mode);
    // Removes the last callback equal to `callBack`.
    static void RemoveLast(Slot& slot, const engine::Callback<>& callBack);

    std::array<Slot, kSlots> cycle;
    std::array<Slot, kSlots> temp;
    // The snapshot buffers, reused; a nested invocation of a slot takes one of its own.
    std::array<Slot, kSlots> snapshot_;
    std::array<bool, kSlots> invoking_{};
};

}  // namespace MyTimer

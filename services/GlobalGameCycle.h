#pragma once
// Runs callbacks of any code in every physics step, frame update or late update, or once in
// the next one of them. Attachments become active at the end of the frame in which they were
// made (DelayAttach), so a dispatch never sees callbacks attached during it.
#include <map>

#include "engine/Callback.h"
#include "engine/Routine.h"
#include "services/EInvokeMode.h"
#include "services/Service.h"

namespace Services {

class GlobalGameCycle : public Service {
  public:
    std::map<EInvokeMode, engine::CallbackList<>> cycle;
    std::map<EInvokeMode, engine::CallbackList<>> temp;

    int ExecutionOrder() const override { return -100; }

    // Active from the end of this frame on.
    void AttachToGameCycle(EInvokeMode mode, engine::Callback<> callBack);
    // Removes the last equal callback from the active and from the pending slot.
    void RemoveFromGameCycle(EInvokeMode mode, const engine::Callback<>& callBack);

  protected:
    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;

  private:
    void Dispatch(EInvokeMode repeating, EInvokeMode once);
    engine::Routine DelayAttach();

    engine::RoutineHandle delayAttach_;
};

}  // namespace Services

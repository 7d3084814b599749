#pragma once
// The event bus service: forwards every call to its EventSystemCore. It initialises before the
// other components of its scene (execution order -100).
//
//     auto* bus = Services::ServiceLocator::Get<Services::EventSystem>();
//     bus->AddListener(EEvent::OnNextRound, engine::Callback<Team, int>(this, &GameAI::OnTurn));
//     bus->Invoke(EEvent::OnNextRound, Team::B, 1);
#include "engine/Callback.h"
#include "services/EEvent.h"
#include "services/EventSystemCore.h"
#include "services/Service.h"

namespace Services {

class EventSystem : public Service {
  public:
    EventSystemCore core;

    int ExecutionOrder() const override { return -100; }

    template <typename... Args>
    void AddListener(EEvent eEvent, engine::Callback<Args...> callBack) {
        core.AddListener(eEvent, std::move(callBack));
    }
    template <typename... Args>
    void RemoveListener(EEvent eEvent, const engine::Callback<Args...>& callBack) {
        core.RemoveListener(eEvent, callBack);
    }
    template <typename... Args>
    void Invoke(EEvent eEvent, Args... args) {
        core.Invoke(eEvent, args...);
    }
};

}  // namespace Services

#pragma once
// Repeation restarts itself on completion, carrying the overshoot into the next period;
// Circulation also swaps origin and target, so the value runs back and forth. Their own
// completion callback is the first one, so owners' callbacks already see the restarted timer.
#include "engine/Callback.h"
#include "timer/Timer.h"

namespace MyTimer {

template <typename TValue, typename TLerp>
class Repeation : public Timer<TValue, TLerp> {
  public:
    Repeation() : Timer<TValue, TLerp>(false) {
        this->OnComplete.Add(engine::Callback<>(this, &Repeation::MyOnComplete));
    }
    Repeation(const Repeation&) = delete;

  private:
    void MyOnComplete() { this->Restart(true); }
};

template <typename TValue, typename TLerp>
class Circulation : public Timer<TValue, TLerp> {
  public:
    Circulation() : Timer<TValue, TLerp>(false) {
        this->OnComplete.Add(engine::Callback<>(this, &Circulation::MyOnComplete));
    }
    Circulation(const Circulation&) = delete;

  private:
    void MyOnComplete() {
        TValue origin = this->Origin();
        TValue target = this->Target();
        this->SetTarget(origin);
        this->SetOrigin(target);
        this->Restart(true);
    }
};

}  // namespace MyTimer

#pragma once
// Timer<TValue, TLerp>: a plain object that, while running, advances its clock (driven by
// GameCycle), computes its value from Origin, Target and its value function, and raises OnTick,
// OnPause, OnResume and OnComplete. Every timer kind derives from it.
//
// A running timer is held by the driver until it pauses or completes. Destroying a timer detaches
// it; callbacks may destroy the timer that raised them (the step stops touching it at once).
// A timer made while no engine world runs has no driver: it works as a plain object but never
// steps. A timer of game time steps on the fixed logic clock, so its count does not depend on the
// frame rate: one started in (or before) logic step N first steps in step N+1. A timer of real
// time steps in the frame update: one started in frame N first steps in frame N+1. (At 60 frames
// per second both mean: one started between frames, as tests do, first steps in the second frame
// after.)
#include <concepts>
#include <memory>
#include <string>

#include "engine/Callback.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "timer/GameCycle.h"
#include "timer/TextForm.h"

namespace MyTimer {

// A value function: the timer's value from its origin, target, clamped percent, unclamped time
// and duration.
template <typename T>
class ILerp {
  public:
    virtual ~ILerp() = default;
    virtual T Value(const T& origin, const T& target, float percent, float time,
                    float duration) = 0;
};

template <typename TValue, typename TLerp>
requires std::derived_from<TLerp, ILerp<TValue>> && std::default_initializable<TLerp>
class Timer : public engine::Object {
  public:
    explicit Timer(bool unscaled = false)
        : unscaled(unscaled), gameCycle(GameCycle::Instance()), lerp_(std::make_unique<TLerp>()) {}
    // A new timer taking `from`'s state (not its value function, events or time mode).
    explicit Timer(const Timer& from) : Timer(false) { CopyFrom(from); }
    Timer& operator=(const Timer&) = delete;
    ~Timer() override { RemoveFromGameCycle(); }

    virtual std::string ToString() const {
        return "Paused:" + ToText(Paused()) + ",Completed:" + ToText(Completed()) +
               ",Origin:" + ToText(Origin()) + ",Target:" + ToText(Target()) +
               ",Duration:" + ToText(Duration());
    }

    virtual void Initialize(const TValue& origin, const TValue& target, float duration,
                            bool start = true) {
        SetDuration(duration);
        SetOrigin(origin);
        SetTarget(target);
        if (start) Restart(false);
    }

    float Time() const { return time_; }
    float Duration() const { return duration_; }
    const TValue& Origin() const { return origin_; }
    const TValue& Target() const { return target_; }
    ILerp<TValue>& Lerp() const { return *lerp_; }

    // Time / Duration limited to [0, 1]; 0/0 stays not-a-number.
    float Percent() const {
        float q = time_ / duration_;
        if (q < 0) return 0;
        if (q > 1) return 1;
        return q;
    }
    TValue Current() const { return lerp_->Value(origin_, target_, Percent(), time_, duration_); }

    bool Paused() const { return paused; }
    // Pausing detaches the step and raises OnPause; unpausing attaches it (from the end of the
    // frame) and raises OnResume. Setting the current value does nothing.
    void SetPaused(bool value) {
        if (value == paused) return;
        paused = value;
        if (paused) {
            RemoveFromGameCycle();
            Raise(OnPause);
        } else {
            AttachToGameCycle();
            Raise(OnResume);
        }
    }
    bool Completed() const { return completed; }

    // Time back to 0 (or, with fixedTime, Time - Duration, keeping the overshoot); running.
    void Restart(bool fixedTime = false) {
        auto alive = LifeToken();
        SetTime(fixedTime ? time_ - duration_ : 0);
        SetPaused(false);
        if (alive.expired()) return;
        SetCompleted(false);
    }
    void ReturnToZero() {
        auto alive = LifeToken();
        SetTime(0);
        SetPaused(true);
        if (alive.expired()) return;
        SetCompleted(false);
    }
    void ForceComplete() {
        auto alive = LifeToken();
        SetTime(duration_);
        Raise(OnTick);
        if (alive.expired()) return;
        SetPaused(true);
        if (alive.expired()) return;
        SetCompleted(true);
    }
    // Through the setters, so copying a running timer attaches this one and raises OnResume.
    void CopyFrom(const Timer& from) {
        auto alive = LifeToken();
        SetPaused(from.Paused());
        if (alive.expired()) return;
        SetCompleted(from.Completed());
        if (alive.expired()) return;
        SetTime(from.Time());
        SetDuration(from.Duration());
        SetOrigin(from.Origin());
        SetTarget(from.Target());
    }
    void ResetEvents() {
        OnPause.Clear();
        OnResume.Clear();
        OnComplete.Clear();
        OnTick.Clear();
    }

  private:
    bool unscaled;
    engine::Ref<GameCycle> gameCycle;

  protected:
    bool paused = true;
    bool completed = false;

  private:
    float time_ = 0;
    float duration_ = 0;
    TValue origin_ = ZeroValue<TValue>();
    TValue target_ = ZeroValue<TValue>();
    std::unique_ptr<ILerp<TValue>> lerp_;

  public:
    engine::CallbackList<TValue> OnPause;
    engine::CallbackList<TValue> OnResume;
    engine::CallbackList<> OnComplete;
    engine::CallbackList<TValue> OnTick;

  protected:
    void SetTime(float v) { time_ = v; }
    void SetDuration(float v) { duration_ = v; }
    void SetOrigin(const TValue& v) { origin_ = v; }
    void SetTarget(const TValue& v) { target_ = v; }
    void SetLerp(std::unique_ptr<ILerp<TValue>> lerp) { lerp_ = std::move(lerp); }
    // The value function as its own class, or null if it has been replaced by another kind.
    TLerp* TypedLerp() const { return dynamic_cast<TLerp*>(lerp_.get()); }

    // Becoming completed raises OnComplete; becoming not completed raises nothing.
    void SetCompleted(bool value) {
        if (value == completed) return;
        completed = value;
        if (completed) OnComplete.Invoke();
    }

    // One step, called by the driver in every logic step (a real-time timer: every frame) while
    // the timer runs.
    void Update() {
        time_ += unscaled ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
        // Nobody listens and the time has not run out: no callback can run, nothing else to do.
        if (OnTick.Empty() && time_ < duration_) return;
        auto alive = LifeToken();
        Raise(OnTick);
        if (alive.expired()) return;
        if (time_ >= duration_) {
            SetPaused(true);
            if (alive.expired()) return;
            SetCompleted(true);
        }
    }

  private:
    // The step as the driver holds it: equal for the same timer, so removal matches.
    engine::Callback<> Step() { return engine::Callback<>(this, &Timer::Update); }
    EInvokeMode Mode() const { return unscaled ? EInvokeMode::Update : EInvokeMode::LogicStep; }
    void AttachToGameCycle() {
        if (GameCycle* gc = gameCycle.get()) gc->AttachToGameCycle(Mode(), Step());
    }
    void RemoveFromGameCycle() {
        if (GameCycle* gc = gameCycle.get()) gc->RemoveFromGameCycle(Mode(), Step());
    }
    // The value is computed only when someone listens.
    void Raise(const engine::CallbackList<TValue>& event) const {
        if (!event.Empty()) event.Invoke(Current());
    }
};

}  // namespace MyTimer

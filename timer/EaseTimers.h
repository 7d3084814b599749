#pragma once
// Eased timers (a float, a 2D or a 3D point eased from origin to target) and two movers that
// drive a transform's world position or a 2D rigid body with an eased timer, in the frame update.
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Physics2D.h"
#include "engine/Transform.h"
#include "timer/Easing.h"
#include "timer/Timer.h"

namespace MyTimer {

// A timer whose value function has an ease type; started with the general Initialize.
template <typename TValue, typename TLerp>
class EaseTimer : public Timer<TValue, TLerp> {
  public:
    explicit EaseTimer(bool unscaled, EaseType easeType = EaseType::Linear)
        : Timer<TValue, TLerp>(unscaled) {
        SetEaseType(easeType);
    }
    explicit EaseTimer(EaseType easeType = EaseType::Linear) : EaseTimer(false, easeType) {}

    void SetEaseType(EaseType easeType) {
        if (TLerp* lerp = this->TypedLerp()) lerp->easeType = easeType;
    }
};

class EaseFloatTimer : public EaseTimer<float, EaseFloatLerp> {
  public:
    using EaseTimer::EaseTimer;
};

class EaseVector2Timer : public EaseTimer<engine::Vec2, EaseVector2Lerp> {
  public:
    using EaseTimer::EaseTimer;
};

class EaseVector3Timer : public EaseTimer<engine::Vec3, EaseVector3Lerp> {
  public:
    using EaseTimer::EaseTimer;
};

// Moves a transform's world position along an eased path on every step. Once the transform has
// been destroyed the mover has nothing to move: its steps and initializations do nothing.
class EaseTransformation : public EaseVector3Timer {
  public:
    EaseTransformation(engine::Transform* transform, bool unscaled,
                       EaseType easeType = EaseType::Linear);
    explicit EaseTransformation(engine::Transform* transform, EaseType easeType = EaseType::Linear);
    EaseTransformation(const EaseTransformation&) = delete;

    using EaseVector3Timer::Initialize;
    // From the current world position to `target`.
    virtual void InitializeByTarget(engine::Vec3 target, float duration, bool start = true);
    // From the current world position by `moveVec`.
    virtual void InitializeByMoveVec(engine::Vec3 moveVec, float duration, bool start = true);
    void SetTransformPosition(engine::Vec3 current);

  protected:
    engine::Ref<engine::Transform> transform;
};

// Moves a 2D rigid body along an eased path: each step asks for a kinematic move, carried out in
// the next physics step. Initializing stops the body's own velocity first.
class EaseTransformationForRb2D : public EaseVector2Timer {
  public:
    explicit EaseTransformationForRb2D(engine::Rigidbody2D* rb,
                                       EaseType easeType = EaseType::Linear);
    EaseTransformationForRb2D(const EaseTransformationForRb2D&) = delete;

    using EaseVector2Timer::Initialize;
    virtual void InitializeByTarget(engine::Vec2 target, float duration, bool start = true);
    virtual void InitializeByMoveVec(engine::Vec2 moveVec, float duration, bool start = true);
    void MovePosition(engine::Vec2 current);

  protected:
    engine::Ref<engine::Rigidbody2D> rb;
};

}  // namespace MyTimer

/*
 * Ties eased timers to scene objects: each constructor subscribes the mover's own setter to
 * OnTick, so the values the timer raises are written to the transform or the body. The
 * initializers take the object's present position as the origin and pass it on to the general
 * Initialize. Initializers and setters alike look the object up again through its Ref at each
 * call.
 */
#include "timer/EaseTimers.h"

#include "engine/Callback.h"

namespace MyTimer {

EaseTransformation::EaseTransformation(engine::Transform* transform_, bool unscaled,
                                       EaseType easeType)
    : EaseVector3Timer(unscaled, easeType), transform(transform_) {
    // The callback holds this, so the mover has to stay at one address; its copy constructor is
    // deleted.
    OnTick.Add(engine::Callback<engine::Vec3>(this, &EaseTransformation::SetTransformPosition));
}

EaseTransformation::EaseTransformation(engine::Transform* transform_, EaseType easeType)
    : EaseTransformation(transform_, false, easeType) {}

void EaseTransformation::InitializeByTarget(engine::Vec3 target, float duration, bool start) {
    engine::Transform* t = transform.get();
    if (!t) return;
    Initialize(t->position(), target, duration, start);
}

void EaseTransformation::InitializeByMoveVec(engine::Vec3 moveVec, float duration, bool start) {
    engine::Transform* t = transform.get();
    if (!t) return;
    // Origin and target share this one reading: from (1, 0, 0), a move by (0, 2, 0) ends at (1, 2,
    // 0).
    engine::Vec3 from = t->position();
    Initialize(from, from + moveVec, duration, start);
}

void EaseTransformation::SetTransformPosition(engine::Vec3 current) {
    if (engine::Transform* t = transform.get()) t->SetPosition(current);
}

EaseTransformationForRb2D::EaseTransformationForRb2D(engine::Rigidbody2D* rb_, EaseType easeType)
    : EaseVector2Timer(false, easeType), rb(rb_) {
    OnTick.Add(engine::Callback<engine::Vec2>(this, &EaseTransformationForRb2D::MovePosition));
}

void EaseTransformationForRb2D::InitializeByTarget(engine::Vec2 target, float duration,
                                                   bool start) {
    engine::Rigidbody2D* body = rb.get();
    if (!body) return;
    // Happens even when start is false, so the body loses its speed at once.
    body->velocity = {0, 0};
    Initialize(body->position(), target, duration, start);
}

void EaseTransformationForRb2D::InitializeByMoveVec(engine::Vec2 moveVec, float duration,
                                                    bool start) {
    engine::Rigidbody2D* body = rb.get();
    if (!body) return;
    body->velocity = {0, 0};
    engine::Vec2 from = body->position();
    Initialize(from, from + moveVec, duration, start);
}

void EaseTransformationForRb2D::MovePosition(engine::Vec2 current) {
    if (engine::Rigidbody2D* body = rb.get()) body->MovePosition(current);
}

}  // namespace MyTimer

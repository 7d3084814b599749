/*
 * Builds a status from its tag, flags and buffers, and can attach a countdown that turns it
 * temporary.
 */
#include "battle/Status.h"

Status::Status(EStatus statusTag, bool ifTmp, bool repeatable, std::int32_t damageBuffer,
               std::int32_t speedBuffer)
    : statusTag(statusTag),
      ifTmp(ifTmp),
      damageBuffer(damageBuffer),
      speedBuffer(speedBuffer),
      repeatable(repeatable) {}

// A second call replaces the earlier countdown, so the lifetime starts over.
void Status::SetTimer(float t) {
    timer = std::make_unique<MyTimer::CountdownTimer>(false);
    timer->Initialize(t, false);
    timer->OnComplete.Add(engine::Callback<>::Bind(timer.get(), 0, [this] { ifTmp = true; }));
    timer->Restart(false);
}

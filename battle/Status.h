#pragma once
// A mark a horse carries during the fight: its buffers add to the horse's damage and speed, a
// temporary one is dropped at the start of the next logic step, and a repeatable kind may be held
// several times. Each instance belongs to one horse's list (or is a template of StatusFactory).
#include <cstdint>
#include <memory>

#include "battle/EStatus.h"
#include "timer/Timers.h"

class Status {
  public:
    // Note the order: tag, ifTmp, repeatable, then the two buffers.
    Status(EStatus statusTag, bool ifTmp, bool repeatable, std::int32_t damageBuffer,
           std::int32_t speedBuffer);

    EStatus statusTag;
    bool ifTmp;
    std::int32_t damageBuffer;
    std::int32_t speedBuffer;
    bool repeatable;

    // Gives the status a lifetime of `t` seconds of game time: when it runs out the status only
    // becomes temporary, and the next clearing of temporary statuses removes it.
    void SetTimer(float t);
    // The lifetime countdown, or null when the status has none.
    const MyTimer::CountdownTimer* Timer() const { return timer.get(); }

  private:
    // Owned here; destroying it detaches it from the timer driver, so its completion callback
    // never outlives this status.
    std::unique_ptr<MyTimer::CountdownTimer> timer;
};

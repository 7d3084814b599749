/*
 * Gives some timer kinds their own steps: setting a sine's angle, judging at intervals and storing
 * a curve's points.
 */
#include "timer/Timers.h"

#include <cmath>
#include <stdexcept>

namespace MyTimer {

void SineWave::SetAngle(float value) {
    float a = std::fmod(value, 360.0f);
    // fmod keeps the sign of its input, so -90 stays -90 and becomes 270 here.
    if (a < 0) a += 360;
    SetTime(a * (Duration() / 360));
}

FixedDurationRepeation::FixedDurationRepeation() : Timer(false) {
    SetOrigin(0);
    OnTick.Add(engine::Callback<float>(this, &FixedDurationRepeation::MyOnTick));
}

void FixedDurationRepeation::Initialize(float duration, float judgeInterval_) {
    judgeInterval = judgeInterval_;
    if (Paused()) {
        nextJudgeTime = judgeInterval;
        SetDuration(duration);
        SetTarget(duration);
        Restart();
    } else {
        // Current() is the elapsed time here, so adding 5 seconds at time 3 moves the end to 8;
        // nextJudgeTime is kept.
        float c = Current();
        SetDuration(c + duration);
        SetTarget(c + duration);
    }
}

void FixedDurationRepeation::MyOnTick(float current) {
    if (current < nextJudgeTime) return;
    if (!OnJudge.Empty()) {
        auto alive = LifeToken();
        OnJudge.Invoke();
        if (alive.expired()) return;
    }
    // Counting from the due time avoids drift: with interval 1, a judge at 1.2 makes 2 the next.
    nextJudgeTime += judgeInterval;
}

void BezierCurve::Initialize(const std::vector<engine::Vec3>& points, float duration, bool start) {
    if (points.empty()) throw std::invalid_argument("BezierCurve needs at least one point");
    Timer::Initialize(points.front(), points.back(), duration, start);
    if (BeizierLerp* lerp = TypedLerp()) lerp->points = points;
}

}  // namespace MyTimer

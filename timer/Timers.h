#pragma once
// The ready-made timer kinds: each fixes the value type and value function and maps its short
// Initialize onto the general one. The game uses TimerOnly (a lane's clock), CountdownTimer (a
// status's lifetime) and RepeatTimer (a skill's period).
#include <limits>
#include <vector>

#include "engine/Callback.h"
#include "engine/Math.h"
#include "timer/Lerps.h"
#include "timer/Repeation.h"
#include "timer/Timer.h"

namespace MyTimer {

// Counts seconds up from 0 to the duration. With infinity it is set up (paused) with the largest
// float as its duration, so after Restart() it counts up without completing.
class TimerOnly : public Timer<float, CurrentTime> {
  public:
    explicit TimerOnly(bool infinity = false) : Timer(false) {
        if (infinity) Initialize(std::numeric_limits<float>::max(), false);
    }
    using Timer::Initialize;
    virtual void Initialize(float duration, bool start = true) {
        Timer::Initialize(0, duration, duration, start);
    }
};

// Seconds left, from the duration down to 0 (below 0 on the completing step's overshoot).
class CountdownTimer : public Timer<float, LeftTime> {
  public:
    explicit CountdownTimer(bool unscaled = false) : Timer(unscaled) {}
    using Timer::Initialize;
    virtual void Initialize(float duration, bool start = true) {
        Timer::Initialize(duration, 0, duration, start);
    }
};

// Fraction of the duration elapsed, 0 to 1.
class PercentTimer : public Timer<float, CurrentPercent> {
  public:
    explicit PercentTimer(bool unscaled = false) : Timer(unscaled) {}
    using Timer::Initialize;
    virtual void Initialize(float duration, bool start = true) {
        Timer::Initialize(0, duration, duration, start);
    }
};

// Fraction of the duration left, 1 to 0.
class CountdownPercentTimer : public Timer<float, LeftPercent> {
  public:
    explicit CountdownPercentTimer(bool unscaled = false) : Timer(unscaled) {}
    using Timer::Initialize;
    virtual void Initialize(float duration, bool start = true) {
        Timer::Initialize(duration, 0, duration, start);
    }
};

// Seconds into the current period; repeats forever without drift.
class RepeatTimer : public Repeation<float, CurrentTime> {
  public:
    RepeatTimer() = default;
    using Repeation::Initialize;
    virtual void Initialize(float duration, bool start = true) {
        Repeation::Initialize(0, duration, duration, start);
    }
};

// A repeating beat whose value is always 0: only its callbacks matter.
class Metronome : public Repeation<float, DefaultValue<float>> {
  public:
    Metronome() = default;
    using Repeation::Initialize;
    virtual void Initialize(float duration, bool start = true) {
        Repeation::Initialize(0, 0, duration, start);
    }
};

// A sine between origin and target, one full wave per period, repeating forever.
class SineWave : public Repeation<float, SineLerp> {
  public:
    SineWave() = default;
    float Amplitude() const { return (Target() - Origin()) * 0.5f; }
    // Degrees through the current period.
    float Angle() const { return Percent() * 360; }
    // Moves Time to the given angle of the period (any angle, wrapped to [0, 360)); no callback.
    void SetAngle(float value);
    // Radians through the current period.
    float Phase() const { return Angle() * 0.017453292f; }
};

// Runs for a fixed duration and raises OnJudge every judgeInterval seconds (at most once per
// step). Initializing it while it runs extends its end instead of restarting it.
class FixedDurationRepeation : public Timer<float, CurrentTime> {
  public:
    FixedDurationRepeation();
    FixedDurationRepeation(const FixedDurationRepeation&) = delete;
    using Timer::Initialize;
    virtual void Initialize(float duration, float judgeInterval);

  private:
    void MyOnTick(float current);

    float judgeInterval = 0;
    float nextJudgeTime = 0;

  public:
    engine::CallbackList<> OnJudge;
};

// A float from origin to target.
class LinearTransformation : public Timer<float, FloatLerp> {
  public:
    LinearTransformation() : Timer(false) {}
};

// A colour from origin to target.
class ColorChange : public Timer<engine::Rgba, ColorLerp> {
  public:
    ColorChange() : Timer(false) {}
};

// A point moving at constant speed from origin to target.
class UniformLinearMotion : public Timer<engine::Vec3, Vector3Lerp> {
  public:
    UniformLinearMotion() : Timer(false) {}
};

// A point on the Bezier curve through the given control points.
class BezierCurve : public Timer<engine::Vec3, BeizierLerp> {
  public:
    BezierCurve() : Timer(false) {}
    using Timer::Initialize;
    // Origin and Target are the first and last points; the points are stored after the general
    // Initialize, so an OnResume raised by the start still sees the previous curve.
    // An empty array throws std::invalid_argument.
    void Initialize(const std::vector<engine::Vec3>& points, float duration, bool start = true);
};

}  // namespace MyTimer

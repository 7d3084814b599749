#pragma once
// The value functions of the timer kinds: elapsed or remaining time and fraction, zero, linear
// blends of numbers, colours and points, a sine wave, a text prefix and a Bezier curve.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "timer/TextForm.h"
#include "timer/Timer.h"

namespace MyTimer {

// x limited to [0, 1]; not-a-number stays not-a-number.
inline float Clamp01(float x) {
    if (x < 0) return 0;
    if (x > 1) return 1;
    return x;
}

// Seconds elapsed, not clamped.
class CurrentTime : public ILerp<float> {
  public:
    float Value(const float&, const float&, float, float time, float) override { return time; }
};

// Seconds left; negative after an overshoot.
class LeftTime : public ILerp<float> {
  public:
    float Value(const float&, const float&, float, float time, float duration) override {
        return duration - time;
    }
};

class CurrentPercent : public ILerp<float> {
  public:
    float Value(const float&, const float&, float percent, float, float) override {
        return percent;
    }
};

class LeftPercent : public ILerp<float> {
  public:
    float Value(const float&, const float&, float percent, float, float) override {
        return 1 - percent;
    }
};

// Always the zero value of T.
template <typename T>
class DefaultValue : public ILerp<T> {
  public:
    T Value(const T&, const T&, float, float, float) override { return ZeroValue<T>(); }
};

class FloatLerp : public ILerp<float> {
  public:
    float Value(const float& origin, const float& target, float percent, float, float) override {
        return (target - origin) * Clamp01(percent) + origin;
    }
};

class ColorLerp : public ILerp<engine::Rgba> {
  public:
    engine::Rgba Value(const engine::Rgba& origin, const engine::Rgba& target, float percent, float,
                       float) override {
        float p = Clamp01(percent);
        return {origin.r + (target.r - origin.r) * p, origin.g + (target.g - origin.g) * p,
                origin.b + (target.b - origin.b) * p, origin.a + (target.a - origin.a) * p};
    }
};

class Vector3Lerp : public ILerp<engine::Vec3> {
  public:
    engine::Vec3 Value(const engine::Vec3& origin, const engine::Vec3& target, float percent, float,
                       float) override {
        return origin + (target - origin) * Clamp01(percent);
    }
};

// One full sine wave per period around the midpoint of origin and target.
class SineLerp : public ILerp<float> {
  public:
    float Value(const float& origin, const float& target, float percent, float, float) override {
        constexpr float pi = 3.1415927f;
        return (origin + target) * 0.5f +
               (target - origin) * 0.5f * std::sin((percent + percent) * pi);
    }
};

// The first floor(length(target) * percent) UTF-16 code units of target; origin is ignored.
class StringLerp : public ILerp<std::string> {
  public:
    std::string Value(const std::string& origin, const std::string& target, float percent,
                      float time, float duration) override;
};

// The point at `percent` on the Bezier curve through `points` (de Casteljau).
class BeizierLerp : public ILerp<engine::Vec3> {
  public:
    // No points yet gives (0, 0, 0); fewer than 2 throws std::invalid_argument.
    engine::Vec3 Value(const engine::Vec3& origin, const engine::Vec3& target, float percent,
                       float time, float duration) override;
    static engine::Vec3 BezierLerp(const std::vector<engine::Vec3>& points, float percent);

    std::optional<std::vector<engine::Vec3>> points;
};

}  // namespace MyTimer

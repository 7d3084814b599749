#pragma once
// Easing curves (EaseType, EaseLerpUtility) and the eased value functions, which pass the timer's
// fraction through a curve and clamp it to [0, 1] before blending origin and target.
#include <cstdint>

#include "engine/Math.h"
#include "timer/Timer.h"

namespace MyTimer {

enum class EaseType : std::int32_t {
    Linear = 0,
    InSine = 1,
    OutSine = 2,
    InOutSine = 3,
    InQuad = 4,
    OutQuad = 5,
    InOutQuad = 6,
    InCubic = 7,
    OutCubic = 8,
    InOutCubic = 9,
    InQuart = 10,
    OutQuart = 11,
    InOutQuart = 12,
    InQuint = 13,
    OutQuint = 14,
    InOutQuint = 15,
    InExpo = 16,
    OutExpo = 17,
    InOutExpo = 18,
    InCirc = 19,
    OutCirc = 20,
    InOutCirc = 21,
    InBack = 22,
    OutBack = 23,
    InOutBack = 24,
    InElastic = 25,
    OutElastic = 26,
    InOutElastic = 27,
    InBounce = 28,
    OutBounce = 29,
    InOutBounce = 30,
};

// The curves, in single precision. Not clamped: Back and Elastic leave [0, 1].
class EaseLerpUtility {
  public:
    static constexpr float c1 = 1.70158f;    // overshoot of the Back curves
    static constexpr float c2 = 2.59491f;    // about c1 * 1.525
    static constexpr float c3 = 2.70158f;    // c1 + 1
    static constexpr float c4 = 2.0943952f;  // 2 pi / 3
    static constexpr float c5 = 1.3962635f;  // 2 pi / 4.5
    static constexpr float n1 = 7.5625f;     // bounce parabola factor
    static constexpr float d1 = 2.75f;       // bounce divisor

    // f(x) of the curve; any value outside the enumeration gives 1.
    static float GetPercent(float x, EaseType easeType);

  private:
    static float EaseOutBounce(float x);
};

class EaseFloatLerp : public ILerp<float> {
  public:
    float Value(const float& origin, const float& target, float percent, float time,
                float duration) override;
    EaseType easeType = EaseType::Linear;
};

class EaseVector2Lerp : public ILerp<engine::Vec2> {
  public:
    engine::Vec2 Value(const engine::Vec2& origin, const engine::Vec2& target, float percent,
                       float time, float duration) override;
    EaseType easeType = EaseType::Linear;
};

class EaseVector3Lerp : public ILerp<engine::Vec3> {
  public:
    engine::Vec3 Value(const engine::Vec3& origin, const engine::Vec3& target, float percent,
                       float time, float duration) override;
    EaseType easeType = EaseType::Linear;
};

}  // namespace MyTimer

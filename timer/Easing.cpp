/*
 * Turns a timer's fraction into an eased one and blends origin and target with it. The three Value
 * functions work alike: GetPercent picks the formula by ease type, Clamp01 limits the result, and
 * the blend uses it. Nothing is stored between calls except the ease type, so a value depends only
 * on the arguments and that type.
 */
#include "timer/Easing.h"

#include <cmath>

#include "timer/Lerps.h"

namespace MyTimer {

namespace {
constexpr float pi = 3.1415927f;

// Float parameters keep std::pow in single precision; called directly with an integer exponent
// such as 2, it would compute in double.
float Pow(float base, float exponent) {
    return std::pow(base, exponent);
}
float Exp2(float x) {
    return std::exp2(x);
}
float Sin(float x) {
    return std::sin(x);
}
float Cos(float x) {
    return std::cos(x);
}
float Sqrt(float x) {
    return std::sqrt(x);
}
}  // namespace

// Four parabolas of equal steepness, each shifted to its own low point. Neighbouring arcs meet at
// 1, and the last one ends at 1 for x = 1. For x = 0.5 the second arc applies: y is about -0.045,
// which gives 0.015625 + 0.75 = 0.765625.
float EaseLerpUtility::EaseOutBounce(float x) {
    if (x < 1 / d1) return n1 * x * x;
    if (x < 2 / d1) {
        float y = x - 1.5f / d1;
        return n1 * y * y + 0.75f;
    }
    if (static_cast<double>(x) < 2.5 / static_cast<double>(d1)) {
        float y = x - 2.25f / d1;
        return n1 * y * y + 0.9375f;
    }
    float y = x - 2.625f / d1;
    return n1 * y * y + 0.984375f;
}

float EaseLerpUtility::GetPercent(float x, EaseType easeType) {
    switch (easeType) {
        case EaseType::Linear:
            return x;
        case EaseType::InSine:
            return 1 - Cos(x * pi * 0.5f);
        case EaseType::OutSine:
            return Sin(x * pi * 0.5f);
        case EaseType::InOutSine:
            return (Cos(x * pi) - 1) * -0.5f;
        case EaseType::InQuad:
            return x * x;
        case EaseType::OutQuad:
            return 1 - Pow(1 - x, 2);
        case EaseType::InOutQuad:
            // The second half mirrors the first, and both give 0.5 at the middle. For x = 0.75: 1
            // - 0.5 * 0.5 * 0.5 = 0.875. The higher powers below follow the same pattern.
            return x < 0.5f ? 2 * x * x : 1 - Pow(2 - 2 * x, 2) * 0.5f;
        case EaseType::InCubic:
            return x * x * x;
        case EaseType::OutCubic:
            return 1 - Pow(1 - x, 3);
        case EaseType::InOutCubic:
            return x < 0.5f ? 4 * x * x * x : 1 - Pow(2 - 2 * x, 3) * 0.5f;
        case EaseType::InQuart:
            return x * x * x * x;
        case EaseType::OutQuart:
            return 1 - Pow(1 - x, 4);
        case EaseType::InOutQuart:
            return x < 0.5f ? 8 * x * x * x * x : 1 - Pow(2 - 2 * x, 4) * 0.5f;
        case EaseType::InQuint:
            return x * x * x * x * x;
        case EaseType::OutQuint:
            return 1 - Pow(1 - x, 5);
        case EaseType::InOutQuint:
            return x < 0.5f ? 16 * x * x * x * x * x : 1 - Pow(2 - 2 * x, 5) * 0.5f;
        case EaseType::InExpo:
            // The power alone would start at 2^-10, about 0.001, so zero is returned explicitly;
            // OutExpo needs the same at its end.
            return x == 0 ? 0 : Exp2(10 * x - 10);
        case EaseType::OutExpo:
            return x == 1 ? 1 : 1 - Exp2(-10 * x);
        case EaseType::InOutExpo:
            if (x == 0) return 0;
            if (x == 1) return 1;
            return x < 0.5f ? Exp2(20 * x - 10) * 0.5f : (2 - Exp2(10 - 20 * x)) * 0.5f;
        case EaseType::InCirc:
            return 1 - Sqrt(1 - Pow(x, 2));
        case EaseType::OutCirc:
            return Sqrt(1 - Pow(x - 1, 2));
        case EaseType::InOutCirc:
            return x < 0.5f ? (1 - Sqrt(1 - Pow(2 * x, 2))) * 0.5f
                            : (Sqrt(1 - Pow(2 - 2 * x, 2)) + 1) * 0.5f;
        case EaseType::InBack:
            // Below zero until x reaches c1 / c3, about 0.63. After the clamp in Value, an eased
            // timer therefore stays at its origin that long.
            return c3 * x * x * x - c1 * x * x;
        case EaseType::OutBack:
            return 1 + c3 * Pow(x - 1, 3) + c1 * Pow(x - 1, 2);
        case EaseType::InOutBack:
            return x < 0.5f ? Pow(2 * x, 2) * ((c2 + 1) * 2 * x - c2) * 0.5f
                            : (Pow(2 * x - 2, 2) * ((c2 + 1) * (x * 2 - 2) + c2) + 2) * 0.5f;
        case EaseType::InElastic:
            if (x == 0) return 0;
            if (x == 1) return 1;
            return -Exp2(10 * x - 10) * Sin((x * 10 - 10.75f) * c4);
        case EaseType::OutElastic:
            if (x == 0) return 0;
            // Without this case the formula would end near 1.0005 instead of exactly 1.
            if (x == 1) return 1;
            return Exp2(-10 * x) * Sin((x * 10 - 0.75f) * c4) + 1;
        case EaseType::InOutElastic:
            if (x == 0) return 0;
            if (x == 1) return 1;
            // At x = 0.5 the sine is -1 up to rounding, so both halves give 0.5 and join without a
            // jump.
            return x < 0.5f ? Exp2(20 * x - 10) * Sin((20 * x - 11.125f) * c5) * -0.5f
                            : Exp2(10 - 20 * x) * Sin((20 * x - 11.125f) * c5) * 0.5f + 1;
        case EaseType::InBounce:
            return 1 - EaseOutBounce(1 - x);
        case EaseType::OutBounce:
            return EaseOutBounce(x);
        case EaseType::InOutBounce:
            // Each half runs a whole bounce at double speed and half height. For x = 0.25: (1 -
            // 0.765625) * 0.5, about 0.117.
            return x < 0.5f ? (1 - EaseOutBounce(1 - 2 * x)) * 0.5f
                            : (EaseOutBounce(2 * x - 1) + 1) * 0.5f;
    }
    // With this fraction the Value functions give the target from the first step on.
    return 1;
}

// With InQuad, origin 2, target 6 and percent 0.5, p is 0.25 and the result 3.
float EaseFloatLerp::Value(const float& origin, const float& target, float percent, float, float) {
    float p = Clamp01(EaseLerpUtility::GetPercent(percent, easeType));
    return (target - origin) * p + origin;
}

engine::Vec2 EaseVector2Lerp::Value(const engine::Vec2& origin, const engine::Vec2& target,
                                    float percent, float, float) {
    // One fraction serves both components, so the path is a straight line and the curve shapes
    // only the speed along it.
    float p = Clamp01(EaseLerpUtility::GetPercent(percent, easeType));
    return origin + (target - origin) * p;
}

engine::Vec3 EaseVector3Lerp::Value(const engine::Vec3& origin, const engine::Vec3& target,
                                    float percent, float, float) {
    float p = Clamp01(EaseLerpUtility::GetPercent(percent, easeType));
    return origin + (target - origin) * p;
}

}  // namespace MyTimer

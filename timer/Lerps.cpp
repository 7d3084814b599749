/*
 * Computes a text prefix and a Bezier point from the fraction that Timer::Current passes in. The
 * curve ignores origin and target and reads its own stored points.
 */
#include "timer/Lerps.h"

#include <stdexcept>

#include "timer/Utf16.h"

namespace MyTimer {

std::string StringLerp::Value(const std::string&, const std::string& target, float percent, float,
                              float) {
    std::u16string units = ToUtf16(target);
    // Five units at 0.5 give 2.5, so two are shown.
    float cut = std::floor(static_cast<float>(units.size()) * percent);
    // Not-a-number (a zero-length timer at time 0) reveals nothing.
    if (!(cut > 0)) return {};
    std::size_t count =
        cut >= static_cast<float>(units.size()) ? units.size() : static_cast<std::size_t>(cut);
    return ToUtf8(std::u16string_view(units).substr(0, count));
}

engine::Vec3 BeizierLerp::Value(const engine::Vec3&, const engine::Vec3&, float percent, float,
                                float) {
    if (!points) return {0, 0, 0};
    return BezierLerp(*points, percent);
}

engine::Vec3 BeizierLerp::BezierLerp(const std::vector<engine::Vec3>& points, float percent) {
    if (points.size() < 2)
        throw std::invalid_argument("a Bezier curve needs at least 2 points, got " +
                                    std::to_string(points.size()));
    float t = Clamp01(percent);
    std::vector<engine::Vec3> level = points;
    while (level.size() > 2) {
        // Working upwards in place is possible because level[i + 1] still holds the previous
        // pass's value when level[i] reads it. Four points take two passes to reach the final
        // pair.
        for (std::size_t i = 0; i + 1 < level.size(); ++i)
            level[i] = level[i] + (level[i + 1] - level[i]) * t;
        level.pop_back();
    }
    return level[0] + (level[1] - level[0]) * t;
}

}  // namespace MyTimer

#pragma once
// Default text forms of the timer value types, as ToString prints them: booleans as True/False,
// numbers in their shortest exact decimal form, vectors as "(x, y)" and colours as "RGBA(r, g, b,
// a)".
#include <fmt/format.h>

#include <string>

#include "engine/Math.h"

namespace MyTimer {

inline std::string ToText(bool v) {
    return v ? "True" : "False";
}
inline std::string ToText(float v) {
    return fmt::format("{}", v);
}
inline std::string ToText(const std::string& v) {
    return v;
}
inline std::string ToText(engine::Vec2 v) {
    return fmt::format("({}, {})", v.x, v.y);
}
inline std::string ToText(engine::Vec3 v) {
    return fmt::format("({}, {}, {})", v.x, v.y, v.z);
}
inline std::string ToText(engine::Rgba v) {
    return fmt::format("RGBA({}, {}, {}, {})", v.r, v.g, v.b, v.a);
}

// The zero value of a timer value type (a colour's is transparent black, not the engine's white).
template <typename T>
T ZeroValue() {
    return T{};
}
template <>
inline engine::Rgba ZeroValue<engine::Rgba>() {
    return {0, 0, 0, 0};
}

}  // namespace MyTimer

#pragma once
// The orthographic main camera. The logical screen is 1920x1080 pixels; orthographicSize is
// half the visible height in world units. Screen origin is the bottom left.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

constexpr float kScreenWidth = 1920;
constexpr float kScreenHeight = 1080;

class Camera : public Behaviour {
  public:
    float orthographicSize = 5.4f;
    Rgba background{0.1f, 0.1f, 0.12f, 1};

    void Awake() override;
    void OnDestroy() override;

    // The main camera of the loaded scenes, or a default one at (0, 0, -10).
    static const Camera* main();
    // Screen point (pixels) and a depth in front of the camera -> world point.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    float PixelsPerUnit() const { return kScreenHeight / (2 * orthographicSize); }
    Vec3 position() const;
};

}  // namespace engine

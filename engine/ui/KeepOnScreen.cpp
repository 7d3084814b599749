/*
 * Measures the rectangle's bounding box in screen pixels from its four world corners, finds the
 * shift each axis needs, and converts that shift back into the parent's units before applying it.
 * Without a canvas, world coordinates are taken as pixels.
 */
#include "engine/ui/KeepOnScreen.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

const Canvas* CanvasOf(const Transform* t) {
    for (; t; t = t->parent())
        if (const auto* c = t->gameObject()->GetComponent<Canvas>()) return c;
    return nullptr;
}

// How far [lo, hi] must move to lie inside [0, size].
float Push(float lo, float hi, float size) {
    if (lo < 0) return -lo;
    // With size 100, a span of 30 to 120 moves by max(-20, -30) = -20. An oversized 10 to 150
    // moves by max(-50, -10) = -10, so its low edge stops at 0.
    if (hi > size) return std::max(size - hi, -lo);
    return 0;
}

}  // namespace

bool KeepOnScreen(RectTransform& rect) {
    const Canvas* canvas = CanvasOf(rect.transform());
    const Camera* cam = Camera::main();
    const bool overlay = !canvas || canvas->renderMode == Canvas::RenderMode::ScreenSpaceOverlay;
    if (!overlay && !cam) return false;
    Vec3 c[4];
    rect.GetWorldCorners(c);
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const Vec3& corner : c) {
        Vec3 s = overlay ? corner : cam->WorldToScreenPoint(corner);
        lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
        hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
    }
    Vec2 push{Push(lo.x, hi.x, kScreenWidth), Push(lo.y, hi.y, kScreenHeight)};
    if (push.x == 0 && push.y == 0) return false;
    // Screen pixels to the world, then to the rectangle's parent space.
    const float perUnit = overlay ? 1 : cam->PixelsPerUnit();
    const Transform* parent = rect.transform()->parent();
    Vec3 scale = parent ? parent->lossyScale() : Vec3{1, 1, 1};
    if (scale.x == 0 || scale.y == 0) return false;
    Vec2 p = rect.anchoredPosition();
    // A push of 20 pixels at 10 pixels per unit under a parent scale of 2 adds 1.
    rect.SetAnchoredPosition({p.x + push.x / perUnit / scale.x, p.y + push.y / perUnit / scale.y});
    return true;
}

}  // namespace engine

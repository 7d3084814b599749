#include "engine/ui/Canvas.h"

#include <utility>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
void CollectRects(Transform* t, std::vector<std::pair<RectTransform*, Vec2>>& out) {
    for (Transform* c : t->children()) {
        if (auto* rt = c->gameObject()->GetComponent<RectTransform>())
            out.emplace_back(rt, rt->anchoredPosition());
        CollectRects(c, out);
    }
}
}  // namespace

void Canvas::Awake() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) rt = gameObject()->AddComponent<RectTransform>();
    if (renderMode != RenderMode::ScreenSpaceOverlay) return;

    // A layout may have placed children before this Awake ran (scene builds defer Awake); keep
    // their anchored positions while the canvas takes the size of the screen. A canvas built
    // with the screen's rectangle already (the usual case) moves none of them.
    const bool screenSized = rt->anchorMin() == rt->anchorMax() &&
                             rt->pivot() == Vec2{0.5f, 0.5f} &&
                             rt->sizeDelta() == Vec2{kScreenWidth, kScreenHeight};
    std::vector<std::pair<RectTransform*, Vec2>> placed;
    if (!screenSized) CollectRects(transform(), placed);

    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({kScreenWidth, kScreenHeight});
    if (!transform()->parent()) {
        transform()->SetLocalPosition({kScreenWidth / 2, kScreenHeight / 2, 0});
        transform()->SetLocalRotation(0);
        transform()->SetLocalScale({1, 1, 1});
    }
    for (auto& [child, pos] : placed) child->SetAnchoredPosition(pos);
}

Canvas* Canvas::Of(const GameObject* element) {
    for (const Transform* t = element ? element->transform() : nullptr; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) return c;
    return nullptr;
}

}  // namespace engine

/*
 * Builds interface objects in code. Rect and Fill create a new child rectangle, Picture and Label
 * add one graphic to an object that already exists, and MakeButton combines these four into a
 * clickable control. OverlayCanvas makes the root that such objects are placed under.
 */
#include "frontend/Widgets.h"

#include "engine/Camera.h"
#include "engine/Resources.h"
#include "engine/ui/Canvas.h"

namespace widgets {

engine::GameObject* OverlayCanvas(const std::string& name, int sortingOrder,
                                  engine::Transform* parent) {
    engine::GameObject* obj = engine::GameObject::Create(name, parent);
    auto* rt = obj->AddComponent<engine::RectTransform>();
    // With both anchors on one point the size delta is the full size, so the canvas has its
    // measurements at once, whatever its parent is.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetSizeDelta({engine::kScreenWidth, engine::kScreenHeight});
    obj->transform()->SetLocalPosition({engine::kScreenWidth / 2, engine::kScreenHeight / 2, 0});
    auto* canvas = obj->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::Canvas::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = sortingOrder;
    return obj;
}

engine::GameObject* Rect(const std::string& name, engine::Transform* parent, engine::Vec2 anchor,
                         engine::Vec2 position, engine::Vec2 size, engine::Vec2 pivot) {
    engine::GameObject* obj = engine::GameObject::Create(name, parent);
    obj->AddComponent<engine::RectTransform>()->Set(anchor, position, size, pivot);
    return obj;
}

engine::GameObject* Fill(const std::string& name, engine::Transform* parent) {
    engine::GameObject* obj = engine::GameObject::Create(name, parent);
    obj->AddComponent<engine::RectTransform>()->Stretch();
    return obj;
}

engine::Image* Picture(engine::GameObject* obj, const std::string& texture, engine::Rgba color,
                       bool preserveAspect) {
    auto* image = obj->AddComponent<engine::Image>();
    if (!texture.empty()) image->texture = engine::Resources::LoadTexture(texture);
    image->color = color;
    image->preserveAspect = preserveAspect;
    return image;
}

engine::Text* Label(engine::GameObject* obj, const std::string& text, float fontSize,
                    engine::Rgba color, engine::TextAnchor alignment) {
    auto* label = obj->AddComponent<engine::Text>();
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    label->SetText(text);
    return label;
}

void OpaquePanel(engine::GameObject* obj) {
    // The default tint kClear has alpha 1, so the picture keeps its own opacity.
    Picture(obj, "Panel");
}

engine::Button* MakeButton(const std::string& name, engine::Transform* parent, engine::Vec2 anchor,
                           engine::Vec2 position, engine::Vec2 size, const std::string& texture,
                           const std::string& caption, float fontSize,
                           std::function<void()> onClick) {
    // No pivot is passed, so the default centre applies: at x 0 a button 200 wide reaches from
    // -100 to 100 around its anchor.
    engine::GameObject* obj = Rect(name, parent, anchor, position, size);
    Picture(obj, texture);
    auto* button = obj->AddComponent<engine::Button>();
    // Calling an empty std::function throws, so a button without an action gets no listener.
    if (onClick) button->onClick.AddPersistentListener(std::move(onClick));
    // The caption is a child stretched over the button, so it is centred on the whole picture; an
    // empty caption creates no child.
    if (!caption.empty()) Label(Fill("Text", obj->transform()), caption, fontSize, kInk);
    return button;
}

}  // namespace widgets

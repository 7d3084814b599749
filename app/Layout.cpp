#include "app/Layout.h"

#include "engine/Resources.h"

namespace fivelanes::layout {

engine::GameObject* Rect(std::string name, engine::Transform* parent, engine::Vec2 anchor,
                         engine::Vec2 position, engine::Vec2 size, engine::Vec2 pivot) {
    engine::GameObject* obj = engine::GameObject::Create(std::move(name), parent);
    obj->AddComponent<engine::RectTransform>()->Set(anchor, position, size, pivot);
    return obj;
}

engine::Image* Picture(engine::GameObject* obj, std::string_view texture, engine::Rgba color) {
    auto* image = obj->AddComponent<engine::Image>();
    if (!texture.empty()) image->texture = engine::Resources::LoadTexture(std::string(texture));
    image->color = color;
    return image;
}

engine::Text* Label(engine::GameObject* obj, std::string text, float fontSize, engine::Rgba color,
                    engine::TextAnchor alignment) {
    auto* label = obj->AddComponent<engine::Text>();
    label->SetText(std::move(text));
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    return label;
}

engine::SpriteRenderer* BoardSprite(engine::GameObject* obj, std::string_view texture,
                                    float pixelsPerUnit, int sortingOrder) {
    auto* sr = obj->AddComponent<engine::SpriteRenderer>();
    auto tex = engine::Resources::LoadTexture(std::string(texture));
    if (tex) {
        sr->sprite = engine::Sprite::Create(
            tex, {0, 0, static_cast<float>(tex->width), static_cast<float>(tex->height)},
            {0.5f, 0.5f}, pixelsPerUnit);
    }
    sr->sortingOrder = sortingOrder;
    return sr;
}

}  // namespace fivelanes::layout

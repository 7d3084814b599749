/*
 * Adds sprites and sound sources to scene objects, loading their pictures and clips by name
 * through Resources.
 */
#include "app/Layout.h"

#include <string>

#include "engine/Resources.h"

namespace fivelanes::layout {

engine::SpriteRenderer* BoardSprite(engine::GameObject* obj, std::string_view texture,
                                    float pixelsPerUnit, int sortingOrder) {
    auto* sr = obj->AddComponent<engine::SpriteRenderer>();
    auto tex = engine::Resources::LoadTexture(std::string(texture));
    // Without a texture the renderer is still added and returned, just with no sprite, so callers
    // such as Marker can set flipX on the result unchecked.
    if (tex) {
        sr->sprite = engine::Sprite::Create(
            tex, {0, 0, static_cast<float>(tex->width), static_cast<float>(tex->height)},
            {0.5f, 0.5f}, pixelsPerUnit);
    }
    sr->sortingOrder = sortingOrder;
    return sr;
}

engine::AudioSource* Sound(const char* name, const char* clip, engine::Transform* parent) {
    auto* source = engine::GameObject::Create(name, parent)->AddComponent<engine::AudioSource>();
    source->clip = engine::Resources::LoadSound(clip);
    return source;
}

}  // namespace fivelanes::layout

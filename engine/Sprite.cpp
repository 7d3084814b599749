/*
 * Builds sprites and works out the world rectangle a sprite renderer covers, from its sprite's
 * size, pivot and mirroring and its transform's position and scale.
 */
#include "engine/Sprite.h"

#include <cmath>

#include "engine/GameObject.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<const Texture> texture, Rect rect,
                                       Vec2 pivot, float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    // Zero or below falls back to 100, since size() divides by it.
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    return s;
}

Rect SpriteRenderer::bounds() const {
    const Transform* t = transform();
    Vec3 pos = t->position();
    if (!sprite) return {pos.x, pos.y, 0, 0};
    Vec3 s = t->lossyScale();
    Vec2 size = sprite->size();
    // A negative scale still gives a positive width and height.
    float w = std::abs(size.x * s.x), h = std::abs(size.y * s.y);
    // The pivot mirrors with the picture.
    float px = flipX ? 1 - sprite->pivot.x : sprite->pivot.x;
    return {pos.x - px * w, pos.y - sprite->pivot.y * h, w, h};
}

}  // namespace engine

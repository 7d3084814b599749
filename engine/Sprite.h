#pragma once
// Sprites: a rectangle of a texture with a pivot and pixels per unit; the sprite renderer draws
// one with a colour (alpha included), horizontal mirroring and a sorting order.
#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Resources.h"

namespace engine {

struct Sprite {
    std::shared_ptr<const Texture> texture;
    Rect rect;               // pixels of the texture
    Vec2 pivot{0.5f, 0.5f};  // normalised within rect
    float pixelsPerUnit = 100;

    static std::shared_ptr<Sprite> Create(std::shared_ptr<const Texture> texture, Rect rect,
                                          Vec2 pivot, float pixelsPerUnit);
    // Size in world units before scaling.
    Vec2 size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
};

class SpriteRenderer : public Behaviour {
  public:
    std::shared_ptr<Sprite> sprite;
    Rgba color{};
    bool flipX = false;
    int sortingOrder = 0;
    // World-space bounds of the drawn sprite (scale applied, rotation ignored).
    Rect bounds() const;
};

}  // namespace engine

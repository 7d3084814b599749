#pragma once
// Small helpers for writing scene layouts in C++: interface rectangles with a picture or a text,
// sprites on the board. Layouts run inside a scene build, so Awake of what they add runs after
// the whole tree exists.
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace fivelanes::layout {

// An interface element under `parent`, anchored at `anchor` of the parent's rectangle.
engine::GameObject* Rect(std::string name, engine::Transform* parent, engine::Vec2 anchor,
                         engine::Vec2 position, engine::Vec2 size,
                         engine::Vec2 pivot = {0.5f, 0.5f});
// An Image showing the named picture (or a plain rectangle of `color` for an empty name).
engine::Image* Picture(engine::GameObject* obj, std::string_view texture,
                       engine::Rgba color = {1, 1, 1, 1});
// A text label filling its element.
engine::Text* Label(engine::GameObject* obj, std::string text, float fontSize,
                    engine::Rgba color = {1, 1, 1, 1},
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A sprite of the whole named picture at `pixelsPerUnit`.
engine::SpriteRenderer* BoardSprite(engine::GameObject* obj, std::string_view texture,
                                    float pixelsPerUnit, int sortingOrder);

}  // namespace fivelanes::layout

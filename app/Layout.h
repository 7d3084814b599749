#pragma once
// Small helpers for writing scene layouts in C++: interface rectangles with a picture or a text
// (the front end's builders), sprites on the board and sound sources. Layouts run inside a scene
// build, so Awake of what they add runs after the whole tree exists.
#include <string_view>

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "frontend/Widgets.h"

namespace fivelanes::layout {

// The teams' colours behind their scores and coins: team A blue, team B red.
// Deep enough that white numbers on them keep a contrast of at least 4.5:1.
inline constexpr engine::Rgba kTeamAColour{0.12f, 0.3f, 0.75f, 1};
inline constexpr engine::Rgba kTeamBColour{0.72f, 0.14f, 0.12f, 1};

// An interface element under `parent`, anchored at `anchor` of the parent's rectangle.
using widgets::Rect;
// An Image showing the named picture (or a plain rectangle of `color` for an empty name).
using widgets::Picture;
// A text label filling its element.
using widgets::Label;

// A sprite of the whole named picture at `pixelsPerUnit`.
engine::SpriteRenderer* BoardSprite(engine::GameObject* obj, std::string_view texture,
                                    float pixelsPerUnit, int sortingOrder);
// A child object `name` of `parent` with a sound source playing the named clip.
engine::AudioSource* Sound(const char* name, const char* clip, engine::Transform* parent);

}  // namespace fivelanes::layout

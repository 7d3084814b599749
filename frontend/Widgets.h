#pragma once
// Small builders for the front end's layouts (menu, end scene, match controls, tooltip box):
// rectangles, pictures, labels and buttons on a canvas, with the game's look.
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace widgets {

// Colours of the game's interface.
inline constexpr engine::Rgba kInk{0.13f, 0.11f, 0.18f, 1};  // dark text on light pictures
inline constexpr engine::Rgba kPaper{1, 0.97f, 0.9f, 1};     // light text on dark pictures
inline constexpr engine::Rgba kGold{1, 0.8f, 0.3f, 1};       // headings
inline constexpr engine::Rgba kClear{1, 1, 1, 1};            // a picture as drawn
// Dark plates behind light (kPaper) text, at least 4.5:1 against it: neutral and per team.
inline constexpr engine::Rgba kPlate{0.1f, 0.1f, 0.13f, 0.88f};
inline constexpr engine::Rgba kTeamAPlate{0.1f, 0.22f, 0.6f, 0.94f};
inline constexpr engine::Rgba kTeamBPlate{0.6f, 0.12f, 0.1f, 0.94f};

// A screen-overlay canvas already sized to the logical screen, so that children can be placed
// against it while the scene is being built.
engine::GameObject* OverlayCanvas(const std::string& name, int sortingOrder,
                                  engine::Transform* parent = nullptr);
// An empty rectangle placed at `position` from `anchor` of its parent.
engine::GameObject* Rect(const std::string& name, engine::Transform* parent, engine::Vec2 anchor,
                         engine::Vec2 position, engine::Vec2 size,
                         engine::Vec2 pivot = {0.5f, 0.5f});
// A rectangle that fills its parent.
engine::GameObject* Fill(const std::string& name, engine::Transform* parent);
// A picture by texture name ("" for a plain rectangle of `color`).
engine::Image* Picture(engine::GameObject* obj, const std::string& texture,
                       engine::Rgba color = kClear, bool preserveAspect = false);
engine::Text* Label(engine::GameObject* obj, const std::string& text, float fontSize,
                    engine::Rgba color = kClear,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// The "Panel" picture on `obj`: an opaque rounded box, so nothing under it shows through.
void OpaquePanel(engine::GameObject* obj);
// A button: its picture, a centred caption and `onClick` as its authored click action.
engine::Button* MakeButton(const std::string& name, engine::Transform* parent, engine::Vec2 anchor,
                           engine::Vec2 position, engine::Vec2 size, const std::string& texture,
                           const std::string& caption, float fontSize,
                           std::function<void()> onClick);

}  // namespace widgets

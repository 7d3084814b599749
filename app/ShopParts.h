#pragma once
// Pieces that the shop's and the repository's layouts share: their canvas, the round label, the
// coin labels beside the open button, the cards and the panel's close button. Each layout keeps
// its own names and geometry and adds its own card component.
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace fivelanes {

// A card in screen pixels.
inline constexpr float kCardWidth = 160;
inline constexpr float kCardHeight = 210;

// A screen canvas `name` drawn above the match canvas.
engine::Transform* ShopCanvas(const char* name);
// The round label `name` between the two scores, showing "1/5" until the first turn passes.
engine::Text* RoundLabel(const char* name, engine::Transform* canvas);
// A coin label beside the open button: the coin picture and the count ("name/Text", returned).
engine::Text* CoinLabel(const char* name, float x, engine::Rgba colour, engine::Transform* button);
// A card's own rectangle with its picture; the caller adds its card component, then CardFace.
engine::GameObject* CardFrame(std::string name, engine::Transform* parent, engine::Vec2 anchor,
                              engine::Vec2 position);
// The children a card finds on creation: icon, price badge, damage and speed, and the
// description that pops up above the card.
void CardFace(engine::GameObject* card, std::string price);
// The panel's hidden close button "CloseButton", which calls `hide` when clicked.
engine::Button* CloseButton(engine::Transform* panel, std::function<void()> hide);

}  // namespace fivelanes

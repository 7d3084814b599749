#pragma once
// The shop of the standard match scene: "ShopCanvas" with the round label "ShopRound/Text" and
// the shop object "Shop" (ShopManager) holding the open button "ShopButton" with both coin
// labels, the putter "HorsePutter", the sliding card panel and the two sounds.
#include "app/ShopParts.h"
#include "engine/Transform.h"

namespace fivelanes {

// Card panel geometry in screen pixels: two rows of cards rising from the bottom edge.
inline constexpr float kPanelWidth = 1900;
inline constexpr float kPanelHeight = 480;
inline constexpr int kCardsPerRow = 11;

engine::Transform* BuildShopCanvas();

}  // namespace fivelanes

#pragma once
// What both match screens show a player on top of the design's board and shop: the turn banner
// (with the random mode's level), the hand-off cover between two players, the card backs on
// face-down lanes, the lane-by-lane summary when the fight ends, and the pause overlay.
// Called by the match controls' layout, after the board and the shop exist.
#include <functional>
#include <string>
#include <vector>

#include "engine/Transform.h"
#include "frontend/MatchView.h"

namespace fivelanes {

void BuildMatchOverlays();

// The match as the banner reads it, from the core and the active shop.
MatchView ReadMatchView();

// A row of the pause overlay: it builds its controls inside the row's rectangle (kPauseRowSize,
// centred). The overlay stacks its rows under the title and sizes its panel to them, so a new
// control (a sound switch, say) is one more entry in the list that BuildMatchOverlays passes.
using PauseRow = std::function<void(engine::Transform* row)>;
inline constexpr float kPauseRowWidth = 520;
inline constexpr float kPauseRowHeight = 148;

}  // namespace fivelanes

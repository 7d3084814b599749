#pragma once
// Fills the current world's match seam that makes the computer opponent: a GameAI for team B,
// enabled on the event bus at once.
namespace AI {
void WireOpponent();
}

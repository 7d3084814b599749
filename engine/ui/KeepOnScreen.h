#pragma once
// Moves a rectangle just enough that it lies inside the logical screen as it is drawn: on an
// overlay canvas in screen pixels, on a world-space canvas through the main camera. Used for
// pop-ups (tooltips) that open next to what they describe and may reach past a screen edge.
namespace engine {

class RectTransform;

// Shifts `rect` by its anchored position; a rectangle larger than the screen keeps its left and
// bottom edges on it. True when it moved.
bool KeepOnScreen(RectTransform& rect);

}  // namespace engine

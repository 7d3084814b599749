#pragma once
// Leaving a match, or the end scene, for another scene through the scene controller, as the end
// scene's return to the menu does: the controller loads the scene, then the controller with its
// event bus and the match core (the objects a match keeps across loads) are destroyed at the end
// of the frame, so the next scene starts with nothing of this match left.
namespace frontend {

// Build indices of the scenes a match can lead to.
inline constexpr int kMenuScene = 0;
inline constexpr int kMatchScene = 1;
inline constexpr int kRandomScene = 2;

// Loads `scene` and lets go of the match. False (and nothing happens) without a controller.
bool LeaveMatch(int scene);

}  // namespace frontend

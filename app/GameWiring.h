#pragma once
// Joins the game's layers in the current world: the skills register by class name, and the match
// seams get the shops, the computer opponent and the win sound. The scene layouts call it before
// they build a scene, so every world that plays the game has them.
namespace fivelanes {
void WireGame();
}

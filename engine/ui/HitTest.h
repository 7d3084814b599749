#pragma once
// The pieces of a hit test that the list of raycast targets and the walk over the whole
// hierarchy share, so that both give the same answer.
#include <vector>

#include "engine/Math.h"
#include "engine/ui/Canvas.h"

namespace engine {

class Camera;
class GameObject;
class Graphic;
class Transform;
class World;

// Whether the graphic's rectangle holds the screen point: the point taken to the element's
// depth (through the camera on a world-space canvas) and into its local space.
bool HitsExactly(const Graphic& g, bool overlay, Vec2 screen, const Camera* cam);
// The first live canvas component of an object (the one that counts), or nullptr.
const Canvas* CanvasOn(const GameObject& obj);
inline bool IsOverlay(const Canvas* outer) {
    return outer->renderMode == Canvas::RenderMode::ScreenSpaceOverlay;
}
// Whether the walk reaches `a` after `b` (so that `a` is drawn over `b`): scenes active then
// kept, roots in the scene's order, then depth first, and components in their order. The two
// vectors are scratch space.
bool WalkedAfter(const Graphic& a, const Graphic& b, const World& world,
                 std::vector<const Transform*>& chainA, std::vector<const Transform*>& chainB);

// The whole-hierarchy walk the list of targets stands for: every object of the active and the
// kept scene, depth first. Slow; kept to check the list against.
Graphic* RaycastByWalk(World& world, Vec2 screen);

}  // namespace engine

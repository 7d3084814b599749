#pragma once
// Finds the topmost UI element under the pointer each frame and sends enter, leave, down, up and
// click to it (or to its nearest ancestor with a handler). A click is a press and a release on
// the same handler. Overlay canvases are above world-space ones; then higher canvas sorting
// order; then later in the hierarchy is on top.
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class World;
class GameObject;
class Graphic;
struct InputState;

class UiDispatcher {
  public:
    // Runs once per frame after the input has been read.
    void Process(World& world, const InputState& input);
    // The topmost raycast-target graphic at a screen point, or nullptr.
    Graphic* Raycast(World& world, Vec2 screen) const;
    GameObject* hovered() const { return hovered_.get(); }

  private:
    Ref<GameObject> hovered_;  // handler object under the pointer (enter/exit)
    Ref<GameObject> pressed_;  // object that received the last down
    double pressedAt_ = 0;     // real time of that down
};

}  // namespace engine

#pragma once
// Finds the topmost UI element under the pointer and sends enter, leave, down, up and click to
// it (or to its nearest ancestor with a handler). A click is a press and a release on the same
// handler. Overlay canvases are above world-space ones; then higher canvas sorting order; then
// later in the hierarchy is on top.
//
// The hit test runs in a frame in which the pointer moved, went down or up, or something it
// depends on changed (Scene::layoutStamp): objects and components coming, going, (de)activated,
// reparented, enabled or disabled, and moves of the transforms between a scene root and a live
// raycast target or the camera. Otherwise the last answer stands, so enter and leave stay right
// when a widget moves under a still pointer. A rectangle's anchors, pivot or size, a graphic's
// raycastTarget and a canvas's sorting are read as laid out: changed alone, they count from the
// next hit test.
#include <cstdint>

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
    // The hit tests Process has run.
    long hitTests() const { return hitTests_; }

  private:
    // What the last hit test saw; an equal key means its answer still holds.
    struct Key {
        const void* activeScene = nullptr;
        long sceneSwitches = -1;
        std::uint64_t activeStamp = 0, keptStamp = 0;
        Vec2 pointer{};
        bool operator==(const Key&) const = default;
    };
    Key last_;
    bool tested_ = false;
    long hitTests_ = 0;
    Ref<GameObject> hovered_;  // handler object under the pointer (enter/exit)
    Ref<GameObject> pressed_;  // object that received the last down
    double pressedAt_ = 0;     // real time of that down
};

}  // namespace engine

#pragma once
// Finds the topmost UI element under the pointer and sends enter, leave, down, up and click to
// it (or to its nearest ancestor with a handler). A click is a press and a release on the same
// handler. Overlay canvases are above world-space ones; then higher canvas sorting order; then
// later in the hierarchy is on top.
//
// The hit test runs in a frame in which the pointer moved, went down or up, or the hierarchy
// changed (Scene::structureStamp: objects and components coming, going, (de)activated,
// reparented, reordered, enabled or disabled). When only transforms moved (the ones between a
// scene root and a live raycast target, or the camera's), it runs only if a target whose box
// changed held the pointer before or holds it now; otherwise the last answer stands, so enter
// and leave stay right when a widget moves under a still pointer. A press or a release where
// nothing of that changed since the last hit test, and no graphic became or stopped being a
// target, goes to the element that hit test found. A canvas's sorting and render mode are read
// as laid out: changed alone, they count from the next hit test. The targets and their screen
// boxes are kept in RaycastTargets.
#include <cstdint>

#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/RaycastTargets.h"

namespace engine {

class GameObject;
class Graphic;

class UiDispatcher {
  public:
    // Runs once per frame after the input has been read. Inline for the usual frame, in which
    // nothing the last answer depends on changed and there is no press or release to send.
    void Process(World& world, const InputState& input) {
        if (input.pointerDown || input.pointerUp || !Unchanged(world, input.pointer))
            HitTestAndSend(world, input);
    }
    // The topmost raycast-target graphic at a screen point, or nullptr.
    Graphic* Raycast(World& world, Vec2 screen);
    GameObject* hovered() const { return hovered_.get(); }
    // The hit tests Process has run.
    long hitTests() const { return hitTests_; }

    // Hooks of the object model: a graphic that is a raycast target was attached, or one was
    // switched on or off; a canvas came, went or was switched, or an object changed parent.
    void Track(Graphic* g) { targets_.Track(g); }
    void CanvasesChanged() { targets_.CanvasesChanged(); }

  private:
    struct Stamps {
        const void* activeScene = nullptr;
        long sceneSwitches = -1;
        std::uint64_t active = 0, kept = 0;
        bool operator==(const Stamps&) const = default;
    };
    // What the last hit test saw; an equal key means its answer still holds.
    struct Key {
        Stamps layout, structure;
        Vec2 pointer{};
        bool operator==(const Key&) const = default;
    };
    static Key KeyOf(World& world, Vec2 pointer);
    // Whether the last hit test's key still stands (checked without making a key). The layout
    // stamps grow with the structure stamps, so equal layout stamps mean an equal key.
    bool Unchanged(const World& world, Vec2 pointer) const {
        const Scene* active = world.activeScene();
        const Scene* kept = world.keptScene();
        return tested_ && pointer == last_.pointer && active == last_.layout.activeScene &&
               world.sceneSwitches() == last_.layout.sceneSwitches &&
               (active ? active->layoutStamp() : 0) == last_.layout.active &&
               (kept ? kept->layoutStamp() : 0) == last_.layout.kept;
    }
    void HitTestAndSend(World& world, const InputState& input);
    // Starts a pass of the targets when transforms may have moved since the last one.
    void BeginPass(World& world, const Stamps& layout);

    RaycastTargets targets_;
    Stamps passStamps_;
    bool passed_ = false;
    Key last_;
    bool tested_ = false;
    // The topmost target the last hit test found (it stands while last_ does), and the targets'
    // epoch then.
    Ref<Graphic> top_;
    bool topHit_ = false;
    std::uint64_t topTargets_ = 0;
    long hitTests_ = 0;
    Ref<GameObject> hovered_;  // handler object under the pointer (enter/exit)
    Ref<GameObject> pressed_;  // object that received the last down
    double pressedAt_ = 0;     // real time of that down
};

}  // namespace engine

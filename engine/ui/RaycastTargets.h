#pragma once
// The raycast-target graphics of one world, kept so that a hit test costs in proportion to the
// targets and not to the hierarchy. Each target's screen box (its rectangle through its chain of
// transforms, and through the camera on a world-space canvas) is cached and made again only when
// a transform of the chain, a rectangle on it or the camera changed; the canvases it belongs to
// are looked up again only after canvases or parents changed. The exact test, the same one the
// walk over the whole hierarchy makes, runs only for targets whose box holds the point, so the
// answer is the walk's: the same target, the same order (overlay above world space, then the
// nearest canvas's sorting order, then later in the hierarchy on top).
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Camera;
class Canvas;
class Graphic;
class RectTransform;
class Transform;
class World;

namespace detail {
// A 2D placement x' = a x + b y + tx, y' = c x + d y + ty.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};
}  // namespace detail

class RaycastTargets {
  public:
    RaycastTargets();
    ~RaycastTargets();
    RaycastTargets(const RaycastTargets&) = delete;
    RaycastTargets& operator=(const RaycastTargets&) = delete;

    // A graphic became a raycast target (attached as one, or switched on later) or stopped
    // being one: lists it, or has it dropped.
    void Track(Graphic* g);
    // Grows with every Track: a graphic listed, switched on or off as a target.
    std::uint64_t epoch() const { return targetsEpoch_; }
    // A canvas came, went or was switched, or an object changed parent.
    void CanvasesChanged() { ++canvasEpoch_; }
    // Transforms may have moved since the last pass: every target's chain is checked again (and
    // marked for the scene's layout stamp) before its box is used.
    void NewPass() { ++pass_; }

    // The topmost live target whose rectangle holds the screen point, or nullptr.
    Graphic* Raycast(World& world, Vec2 screen);
    // Brings the boxes of the live targets up to date. True when one changed that held the
    // point before or holds it now: only then can the topmost target under it be another.
    bool Refresh(World& world, Vec2 screen);

  private:
    using Affine = detail::Affine2D;
    struct Placement;
    struct Box {
        float minX = 0, minY = 0, maxX = -1, maxY = -1;  // empty
        bool Holds(Vec2 p) const {
            return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY;
        }
    };
    struct Entry {
        Ref<Graphic> graphic;
        // The canvases above it, good while canvasEpoch matches. Only read while the graphic
        // lives and is not destroyed: a canvas goes away only with its subtree or through a
        // change that moves the epoch.
        std::uint64_t canvasEpoch = 0;
        const Canvas* nearest = nullptr;
        const Canvas* outer = nullptr;
        bool hidden = false;  // under a disabled canvas
        // The box, made when the change counter stood at madeAt.
        std::uint64_t madeAt = 0;
        // The graphic's own transform as the box was made: its stamp then, its local placement
        // and the rectangle on its object; with the parent's size sideSize, the rectangle in
        // its own frame and its sides in the parent's frame (sideX, sideY: the straight case).
        std::uint64_t ownStamp = 0;
        Affine local;
        const RectTransform* rect = nullptr;
        bool sideValid = false;
        Vec2 sideSize{};
        Rect rectInSelf{};
        float sideX[2] = {0, 0}, sideY[2] = {0, 0};
        std::uint64_t cameraVersion = 0;
        bool overlay = true;
        Box box;
        // The pass in which its chain was last checked, and whether an object of the chain is
        // marked for destruction.
        std::uint64_t pass = 0;
        bool chainDestroyed = false;
    };
    // Whether the entry's graphic (a live target) can be hit at all, before its rectangle is
    // asked.
    bool Live(Entry& e, const Graphic& g, const World& world);
    // Checks the chain and remakes the box if it is stale; true when remade.
    bool Update(Entry& e, Graphic& g);
    void MakeBox(Entry& e, const Graphic& g);
    const Placement& PlacementOf(const Transform& t);
    void FindCanvases(Entry& e, const Graphic& g) const;
    // Starts a Refresh or a Raycast: nothing moves during one.
    void BeginCall();
    void UpdateCamera();
    // Finds the live entries again when the hierarchy or the targets changed (every change that
    // can make a target live or not moves one of the scenes' structure stamps or the targets'
    // epoch), dropping the entries of graphics that are gone or no longer targets; true when one
    // dropped then lay under the point.
    bool UpdateLive(const World& world, Vec2 screen);

    struct LiveKey {
        const void* active = nullptr;
        const void* kept = nullptr;
        long sceneSwitches = -1;
        std::uint64_t activeStructure = 0, keptStructure = 0, targets = 0;
        bool operator==(const LiveKey&) const = default;
    };

    std::vector<Entry> entries_;
    std::vector<std::size_t> live_;  // indices of the live entries
    LiveKey liveKey_;
    bool liveValid_ = false;
    std::uint64_t targetsEpoch_ = 0;
    // Placements worked out in this call (nothing moves during one), by transform.
    static constexpr std::size_t kPlacementSlots = 256;
    std::vector<Placement> placements_;
    std::uint64_t call_ = 0;
    std::uint64_t now_ = 0;  // the change counter at the call's start
    std::vector<const Transform*> chainA_, chainB_;
    std::uint64_t canvasEpoch_ = 1;
    std::uint64_t pass_ = 1;
    const Camera* camera_ = nullptr;
    float cameraSize_ = 0;
    std::uint64_t cameraCheckedAt_ = 0;
    std::uint64_t cameraVersion_ = 0;
};

}  // namespace engine

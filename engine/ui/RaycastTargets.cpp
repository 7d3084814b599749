#include "engine/ui/RaycastTargets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HitTest.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

using Affine = detail::Affine2D;

Affine Then(const Affine& p, const Affine& l) {
    return {p.a * l.a + p.b * l.c, p.a * l.b + p.b * l.d,          p.c * l.a + p.d * l.c,
            p.c * l.b + p.d * l.d, p.a * l.tx + p.b * l.ty + p.tx, p.c * l.tx + p.d * l.ty + p.ty};
}

Affine LocalOf(const Transform& t) {
    const Vec3 s = t.localScale();
    const Vec3 lp = t.localPosition();
    const float angle = t.localRotation();
    float c = 1, sn = 0;
    if (angle != 0) {
        const float radians = angle * 0.017453292519943295f;
        c = std::cos(radians);
        sn = std::sin(radians);
    }
    return {s.x * c, -s.y * sn, s.x * sn, s.y * c, lp.x, lp.y};
}

}  // namespace

// Where a transform stands in the world and the size of the rectangle on its object (zero
// without one, as its children's rectangles count it), worked out down its chain.
struct RaycastTargets::Placement {
    const Transform* of = nullptr;
    std::uint64_t call = 0;
    Affine toWorld;
    Vec2 size{};
    const RectTransform* rect = nullptr;
};

RaycastTargets::RaycastTargets() : placements_(kPlacementSlots) {}
RaycastTargets::~RaycastTargets() = default;

const RaycastTargets::Placement& RaycastTargets::PlacementOf(const Transform& t) {
    // Siblings share their parents' placements: each is worked out once per call.
    Placement& memo = placements_[(reinterpret_cast<std::uintptr_t>(&t) >> 4) % kPlacementSlots];
    if (memo.of == &t && memo.call == call_) return memo;
    Affine toWorld = LocalOf(t);
    Vec2 above{};
    if (const Transform* parent = t.parent()) {
        const Placement& p = PlacementOf(*parent);  // may share the slot: read it before
        toWorld = Then(p.toWorld, toWorld);
        above = p.size;
    }
    memo.of = &t;
    memo.call = call_;
    memo.toWorld = toWorld;
    memo.rect = RectTransform::Of(*t.gameObject());
    memo.size = {};
    if (memo.rect) {
        const Vec2 min = memo.rect->anchorMin(), max = memo.rect->anchorMax();
        const Vec2 delta = memo.rect->sizeDelta();
        memo.size = {above.x * (max.x - min.x) + delta.x, above.y * (max.y - min.y) + delta.y};
    }
    return memo;
}

void RaycastTargets::Track(Graphic* g) {
    ++targetsEpoch_;
    if (g->listed_ || !g->raycastTarget()) return;
    g->listed_ = true;
    Entry e;
    e.graphic = Ref<Graphic>(g);
    entries_.push_back(std::move(e));
}

void RaycastTargets::FindCanvases(Entry& e, const Graphic& g) const {
    e.canvasEpoch = canvasEpoch_;
    e.nearest = e.outer = nullptr;
    e.hidden = false;
    for (const Transform* t = g.transform(); t; t = t->parent()) {
        const Canvas* c = CanvasOn(*t->gameObject());
        if (!c) continue;
        if (!c->enabled()) e.hidden = true;
        if (!e.nearest) e.nearest = c;
        e.outer = c;
    }
}

void RaycastTargets::UpdateCamera() {
    const Camera* cam = Camera::main();
    bool moved = cam != camera_ || cam->orthographicSize != cameraSize_;
    if (cam->gameObject())
        for (const Transform* t = cam->transform(); t && !moved; t = t->parent())
            moved = t->stamp() > cameraCheckedAt_;
    if (moved) ++cameraVersion_;
    camera_ = cam;
    cameraSize_ = cam->orthographicSize;
    cameraCheckedAt_ = now_;
}

void RaycastTargets::BeginCall() {
    ++call_;
    now_ = Transform::LatestStamp();
    UpdateCamera();
}

bool RaycastTargets::Live(Entry& e, const Graphic& g, const World& world) {
    if (g.destroyed() || !g.enabled()) return false;
    const GameObject* obj = g.gameObject();
    if (!obj->activeInHierarchy()) return false;
    const Scene* scene = obj->scene();
    if (scene != world.activeScene() && scene != world.keptScene()) return false;
    if (e.canvasEpoch != canvasEpoch_) FindCanvases(e, g);
    return !e.hidden && e.outer;
}

// Inline into the two loops: it runs for every live target of every hit test.
[[gnu::always_inline]] inline bool RaycastTargets::Update(Entry& e, Graphic& g) {
    bool stale = e.madeAt == 0;
    if (e.pass != pass_) {
        // The chain is marked so that its next move tells the scene's layout stamp.
        e.pass = pass_;
        const std::uint64_t marking = g.gameObject()->scene()->hitMarking();
        const std::uint64_t changed = g.transform()->MarkChainForHitTest(marking, e.chainDestroyed);
        stale = stale || changed > e.madeAt;
    }
    const bool overlay = IsOverlay(e.outer);
    stale = stale || overlay != e.overlay || (!overlay && e.cameraVersion != cameraVersion_);
    if (stale) MakeBox(e, g);
    return stale;
}

void RaycastTargets::MakeBox(Entry& e, const Graphic& g) {
    e.madeAt = now_;
    e.overlay = IsOverlay(e.outer);
    e.cameraVersion = cameraVersion_;
    e.box = Box{};
    // What the graphic's own transform and rectangle give is kept while the transform keeps its
    // stamp (a change of either, or of the parent, renews it): a panel sliding under its cards
    // moves none of the cards' own stamps.
    const Transform& t = *g.transform();
    if (e.ownStamp != t.stamp()) {
        e.ownStamp = t.stamp();
        e.local = LocalOf(t);
        e.rect = RectTransform::Of(*t.gameObject());
        e.sideValid = false;
    }
    if (!e.rect) return;  // never hit
    Affine above;         // the parent's placement in the world
    Vec2 aboveSize{};
    if (const Transform* parent = t.parent()) {
        const Placement& p = PlacementOf(*parent);
        above = p.toWorld;
        aboveSize = p.size;
    }
    const Affine& l = e.local;
    const bool straight = e.overlay && l.b == 0 && l.c == 0 && above.b == 0 && above.c == 0;
    if (!e.sideValid || e.sideSize.x != aboveSize.x || e.sideSize.y != aboveSize.y) {
        // The rectangle in the parent's frame, which depends only on the parent's size.
        const Vec2 min = e.rect->anchorMin(), max = e.rect->anchorMax();
        const Vec2 delta = e.rect->sizeDelta();
        const Vec2 size{aboveSize.x * (max.x - min.x) + delta.x,
                        aboveSize.y * (max.y - min.y) + delta.y};
        const Vec2 pivot = e.rect->pivot();
        e.rectInSelf = Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
        const Rect& r = e.rectInSelf;
        e.sideX[0] = l.a * r.x + l.tx;
        e.sideX[1] = l.a * r.xMax() + l.tx;
        e.sideY[0] = l.d * r.y + l.ty;
        e.sideY[1] = l.d * r.yMax() + l.ty;
        e.sideSize = aboveSize;
        e.sideValid = true;
    }
    Box b;
    if (straight) {
        // Not turned (the usual case): the corners' extremes are those of the two sides, taken
        // from the parent's frame into the world.
        const float x0 = above.a * e.sideX[0] + above.tx, x1 = above.a * e.sideX[1] + above.tx;
        const float y0 = above.d * e.sideY[0] + above.ty, y1 = above.d * e.sideY[1] + above.ty;
        b = {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
    } else {
        const Affine m = Then(above, l);
        const Rect& r = e.rectInSelf;
        b = {INFINITY, INFINITY, -INFINITY, -INFINITY};
        const float xs[4] = {r.x, r.xMax(), r.xMax(), r.x};
        const float ys[4] = {r.y, r.y, r.yMax(), r.yMax()};
        for (int i = 0; i < 4; ++i) {
            Vec3 p{m.a * xs[i] + m.b * ys[i] + m.tx, m.c * xs[i] + m.d * ys[i] + m.ty, 0};
            if (!e.overlay) p = camera_->WorldToScreenPoint(p);
            b.minX = std::min(b.minX, p.x);
            b.minY = std::min(b.minY, p.y);
            b.maxX = std::max(b.maxX, p.x);
            b.maxY = std::max(b.maxY, p.y);
        }
    }
    const float reach = std::max(std::max(std::abs(b.minX), std::abs(b.maxX)),
                                 std::max(std::abs(b.minY), std::abs(b.maxY)));
    if (!std::isfinite(reach)) {
        // Nothing sensible to bound: let the exact test decide everywhere.
        e.box = Box{-INFINITY, -INFINITY, INFINITY, INFINITY};
        return;
    }
    // The exact test maps the point the other way, and the placement here is multiplied out in
    // another order; a margin far above the rounding of either keeps the box from ever cutting
    // off a point that the exact test would hit.
    const float margin = 1 + reach * 1e-4f;
    e.box = Box{b.minX - margin, b.minY - margin, b.maxX + margin, b.maxY + margin};
}

bool RaycastTargets::UpdateLive(const World& world, Vec2 screen) {
    const Scene* active = world.activeScene();
    const Scene* kept = world.keptScene();
    const LiveKey key{active,
                      kept,
                      world.sceneSwitches(),
                      active ? active->structureStamp() : 0,
                      kept ? kept->structureStamp() : 0,
                      targetsEpoch_};
    if (liveValid_ && key == liveKey_) return false;
    liveValid_ = true;
    liveKey_ = key;
    // One pass: the entries of graphics that are gone or no longer targets are dropped (the
    // others keep their order), the live ones listed.
    bool droppedUnderPoint = false;
    live_.clear();
    std::size_t remaining = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        Graphic* g = e.graphic.get();
        if (!g || !g->raycastTarget()) {
            if (g) g->listed_ = false;
            droppedUnderPoint = droppedUnderPoint || e.box.Holds(screen);
            continue;
        }
        if (remaining != i) entries_[remaining] = std::move(e);
        if (Live(entries_[remaining], *g, world)) live_.push_back(remaining);
        ++remaining;
    }
    entries_.resize(remaining);
    return droppedUnderPoint;
}

bool RaycastTargets::Refresh(World& world, Vec2 screen) {
    BeginCall();
    bool changed = UpdateLive(world, screen);
    for (std::size_t i : live_) {
        Entry& e = entries_[i];
        Graphic* g = e.graphic.get();
        if (!g) continue;
        const Box before = e.box;
        if (Update(e, *g) && (before.Holds(screen) || e.box.Holds(screen))) changed = true;
    }
    return changed;
}

Graphic* RaycastTargets::Raycast(World& world, Vec2 screen) {
    BeginCall();
    UpdateLive(world, screen);
    Graphic* best = nullptr;
    bool bestOverlay = false;
    int bestOrder = 0;
    for (std::size_t i : live_) {
        Entry& e = entries_[i];
        Graphic* g = e.graphic.get();
        if (!g) continue;
        Update(e, *g);
        if (e.chainDestroyed || !e.box.Holds(screen)) continue;
        if (!HitsExactly(*g, e.overlay, screen, camera_)) continue;
        const int order = e.nearest->sortingOrder;
        // The walk's order is looked up only between targets that both hold the point.
        const bool above =
            !best || (e.overlay != bestOverlay ? e.overlay
                      : order != bestOrder     ? order > bestOrder
                                               : WalkedAfter(*g, *best, world, chainA_, chainB_));
        if (above) {
            best = g;
            bestOverlay = e.overlay;
            bestOrder = order;
        }
    }
    return best;
}

}  // namespace engine

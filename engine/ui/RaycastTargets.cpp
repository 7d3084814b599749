#include "engine/ui/RaycastTargets.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Whether the graphic's rectangle holds the screen point: the point taken to the element's
// depth (through the camera on a world-space canvas) and into its local space.
bool HitsExactly(const Graphic& g, bool overlay, Vec2 screen, const Camera* cam) {
    const RectTransform* rt = RectTransform::Of(*g.gameObject());
    if (!rt) return false;
    const Transform* t = g.transform();
    Vec3 scale = t->lossyScale();
    if (scale.x == 0 || scale.y == 0) return false;
    float z = t->position().z;
    Vec3 world{screen.x, screen.y, z};
    if (!overlay) world = cam->ScreenToWorldPoint({screen.x, screen.y, z - cam->position().z});
    return rt->rect().Contains(t->InverseTransformPoint(world).xy());
}

// The first live canvas component of an object, or nullptr.
const Canvas* CanvasOn(const GameObject& obj) {
    for (const auto& comp : obj.components())
        if (comp->Is(Component::kCanvas) && !comp->destroyed())
            return static_cast<const Canvas*>(comp.get());
    return nullptr;
}

bool IsOverlay(const Canvas* outer) {
    return outer->renderMode == Canvas::RenderMode::ScreenSpaceOverlay;
}

// The drawing order of one element in the walk: overlay above world space, then the canvas
// sorting order, then the position in the depth-first walk of the hierarchy.
using DrawKey = std::tuple<int, int, std::size_t>;

class Walk {
  public:
    explicit Walk(Vec2 screen) : screen_(screen) {}

    void Visit(GameObject* obj, const Canvas* nearest, const Canvas* outer) {
        if (!obj->activeInHierarchy() || obj->destroyed()) return;
        if (const Canvas* c = CanvasOn(*obj)) {
            if (!c->enabled()) return;  // a disabled canvas hides its whole tree
            nearest = c;
            if (!outer) outer = c;
        }
        for (const auto& comp : obj->components()) {
            if (!comp->Is(Component::kGraphic) || comp->destroyed()) continue;
            auto* g = static_cast<Graphic*>(comp.get());
            std::size_t order = ++seq_;
            if (!outer || !g->raycastTarget() || !g->isActiveAndEnabled()) continue;
            const bool overlay = IsOverlay(outer);
            if (!overlay && !camera_) camera_ = Camera::main();
            if (!HitsExactly(*g, overlay, screen_, camera_)) continue;
            DrawKey key{overlay ? 1 : 0, nearest->sortingOrder, order};
            if (!best_ || key > bestKey_) {
                best_ = g;
                bestKey_ = key;
            }
        }
        for (Transform* child : obj->transform()->children())
            Visit(child->gameObject(), nearest, outer);
    }
    Graphic* best() const { return best_; }

  private:
    Vec2 screen_;
    std::size_t seq_ = 0;
    const Camera* camera_ = nullptr;
    Graphic* best_ = nullptr;
    DrawKey bestKey_{};
};

// A 2D placement x' = a x + b y + tx, y' = c x + d y + ty.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

Affine Then(const Affine& p, const Affine& l) {
    return {p.a * l.a + p.b * l.c,         p.a * l.b + p.b * l.d,
            p.c * l.a + p.d * l.c,         p.c * l.b + p.d * l.d,
            p.a * l.tx + p.b * l.ty + p.tx, p.c * l.tx + p.d * l.ty + p.ty};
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

// An element's rectangle in its own space and its placement in the world, found in one pass
// down its chain (RectTransform::rect() asks its parents again at every level).
struct Placement {
    Rect rect;
    Affine toWorld;
};

bool PlacementOf(const Transform& leaf, Placement& out) {
    constexpr int kMaxDepth = 64;
    const Transform* chain[kMaxDepth];
    int n = 0;
    for (const Transform* t = &leaf; t; t = t->parent()) {
        if (n == kMaxDepth) {
            // Deeper than any layout: ask the transforms themselves.
            const RectTransform* rt = RectTransform::Of(*leaf.gameObject());
            if (!rt) return false;
            out.rect = rt->rect();
            const Vec3 o = leaf.TransformPoint({0, 0, 0});
            const Vec3 x = leaf.TransformPoint({1, 0, 0}) - o;
            const Vec3 y = leaf.TransformPoint({0, 1, 0}) - o;
            out.toWorld = {x.x, y.x, x.y, y.y, o.x, o.y};
            return true;
        }
        chain[n++] = t;
    }
    Affine m;
    Vec2 size{};  // a parent without a rectangle counts as an empty one
    const RectTransform* rt = nullptr;
    for (int i = n - 1; i >= 0; --i) {
        m = Then(m, LocalOf(*chain[i]));
        rt = RectTransform::Of(*chain[i]->gameObject());
        if (rt) {
            const Vec2 min = rt->anchorMin(), max = rt->anchorMax(), delta = rt->sizeDelta();
            size = {size.x * (max.x - min.x) + delta.x, size.y * (max.y - min.y) + delta.y};
        } else {
            size = {};
        }
    }
    if (!rt) return false;
    const Vec2 pivot = rt->pivot();
    out.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    out.toWorld = m;
    return true;
}

// The chain of transforms from the root down to `t`.
std::vector<const Transform*> ChainFromRoot(const Transform* t) {
    std::vector<const Transform*> chain;
    for (; t; t = t->parent()) chain.push_back(t);
    std::reverse(chain.begin(), chain.end());
    return chain;
}

template <typename List, typename T>
std::size_t IndexIn(const List& list, const T* item) {
    std::size_t i = 0;
    for (const auto& x : list) {
        if (&*x == item) return i;
        ++i;
    }
    return i;
}

// Whether the walk reaches `a` after `b` (so that `a` is drawn over `b`): scenes active then
// kept, roots in the scene's order, then depth first, and components in their order.
bool WalkedAfter(const Graphic& a, const Graphic& b, const World& world) {
    const GameObject* oa = a.gameObject();
    const GameObject* ob = b.gameObject();
    if (oa == ob) {
        for (const auto& c : oa->components()) {
            if (c.get() == &a) return false;
            if (c.get() == &b) return true;
        }
        return false;
    }
    const auto ca = ChainFromRoot(oa->transform());
    const auto cb = ChainFromRoot(ob->transform());
    std::size_t i = 0;
    while (i < ca.size() && i < cb.size() && ca[i] == cb[i]) ++i;
    if (i == ca.size() || i == cb.size()) return ca.size() > cb.size();  // below the other
    if (i > 0) {
        const auto& siblings = ca[i - 1]->children();
        return IndexIn(siblings, ca[i]) > IndexIn(siblings, cb[i]);
    }
    const Scene* sa = ca[0]->gameObject()->scene();
    const Scene* sb = cb[0]->gameObject()->scene();
    if (sa != sb) return sa != world.activeScene();
    return IndexIn(sa->objects(), ca[0]->gameObject()) > IndexIn(sb->objects(), cb[0]->gameObject());
}

}  // namespace

void RaycastTargets::Track(Graphic* g) {
    if (g->listed_) return;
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
            moved = t->changeStamp() > cameraCheckedAt_;
    if (moved) ++cameraVersion_;
    camera_ = cam;
    cameraSize_ = cam->orthographicSize;
    cameraCheckedAt_ = Transform::LatestChangeStamp();
}

Graphic* RaycastTargets::Live(Entry& e, const World& world) {
    Graphic* g = e.graphic.get();
    if (!g || !g->raycastTarget() || g->destroyed() || !g->isActiveAndEnabled()) return nullptr;
    const Scene* scene = g->gameObject()->scene();
    if (scene != world.activeScene() && scene != world.keptScene()) return nullptr;
    if (e.canvasEpoch != canvasEpoch_) FindCanvases(e, *g);
    if (e.hidden || !e.outer) return nullptr;
    return g;
}

bool RaycastTargets::Update(Entry& e, Graphic& g) {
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

void RaycastTargets::MakeBox(Entry& e, const Graphic& g) const {
    e.madeAt = Transform::LatestChangeStamp();
    e.overlay = IsOverlay(e.outer);
    e.cameraVersion = cameraVersion_;
    e.box = Box{};
    Placement where;
    if (!PlacementOf(*g.transform(), where)) return;  // no rectangle: never hit
    const Rect& r = where.rect;
    const float xs[4] = {r.x, r.xMax(), r.xMax(), r.x};
    const float ys[4] = {r.y, r.y, r.yMax(), r.yMax()};
    Box b{INFINITY, INFINITY, -INFINITY, -INFINITY};
    float reach = 0;
    for (int i = 0; i < 4; ++i) {
        const Affine& m = where.toWorld;
        Vec3 p{m.a * xs[i] + m.b * ys[i] + m.tx, m.c * xs[i] + m.d * ys[i] + m.ty, 0};
        if (!e.overlay) p = camera_->WorldToScreenPoint(p);
        b.minX = std::min(b.minX, p.x);
        b.minY = std::min(b.minY, p.y);
        b.maxX = std::max(b.maxX, p.x);
        b.maxY = std::max(b.maxY, p.y);
        reach = std::max({reach, std::abs(p.x), std::abs(p.y)});
    }
    if (!std::isfinite(reach)) {
        // Nothing sensible to bound: let the exact test decide everywhere.
        e.box = Box{-INFINITY, -INFINITY, INFINITY, INFINITY};
        return;
    }
    // The exact test maps the point the other way, and the matrix here is multiplied out; a
    // margin far above the rounding of either keeps the box from ever cutting off a point that
    // the exact test would hit.
    const float margin = 1 + reach * 1e-4f;
    e.box = Box{b.minX - margin, b.minY - margin, b.maxX + margin, b.maxY + margin};
}

bool RaycastTargets::Prune(Vec2 screen) {
    bool underPoint = false;
    std::erase_if(entries_, [&](const Entry& e) {
        Graphic* g = e.graphic.get();
        if (g && g->raycastTarget()) return false;
        if (g) g->listed_ = false;
        underPoint = underPoint || e.box.Holds(screen);
        return true;
    });
    return underPoint;
}

bool RaycastTargets::Refresh(World& world, Vec2 screen) {
    UpdateCamera();
    bool changed = Prune(screen);
    for (Entry& e : entries_) {
        Graphic* g = Live(e, world);
        if (!g) continue;
        const Box before = e.box;
        if (Update(e, *g) && (before.Holds(screen) || e.box.Holds(screen))) changed = true;
    }
    return changed;
}

Graphic* RaycastTargets::Raycast(World& world, Vec2 screen) {
    UpdateCamera();
    Prune(screen);
    Graphic* best = nullptr;
    bool bestOverlay = false;
    int bestOrder = 0;
    for (Entry& e : entries_) {
        Graphic* g = Live(e, world);
        if (!g) continue;
        Update(e, *g);
        if (e.chainDestroyed || !e.box.Holds(screen)) continue;
        if (!HitsExactly(*g, e.overlay, screen, camera_)) continue;
        const int order = e.nearest->sortingOrder;
        // The walk's order is looked up only between targets that both hold the point.
        const bool above = !best || (e.overlay != bestOverlay ? e.overlay
                                     : order != bestOrder   ? order > bestOrder
                                                            : WalkedAfter(*g, *best, world));
        if (above) {
            best = g;
            bestOverlay = e.overlay;
            bestOrder = order;
        }
    }
    return best;
}

Graphic* RaycastByWalk(World& world, Vec2 screen) {
    Walk walk(screen);
    for (Scene* scene : {world.activeScene(), world.keptScene()}) {
        if (!scene) continue;
        for (GameObject* root : scene->RootObjects()) walk.Visit(root, nullptr, nullptr);
    }
    return walk.best();
}

}  // namespace engine

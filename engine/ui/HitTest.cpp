/*
 * Finds the topmost graphic under a screen point by visiting the hierarchy in drawing order.
 * RaycastByWalk sends the roots of both scenes through one Walk, which hands the canvases down the
 * tree, tests candidates with HitsExactly and keeps the greatest draw key. WalkedAfter settles the
 * same order for two graphics alone, from their ancestor chains, so a change to the visiting order
 * must be made in both.
 */
#include "engine/ui/HitTest.h"

#include <algorithm>
#include <tuple>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// cam is read only when overlay is false, and the caller must then supply one; on an overlay the
// screen point itself serves as the world point.
bool HitsExactly(const Graphic& g, bool overlay, Vec2 screen, const Camera* cam) {
    const RectTransform* rt = RectTransform::Of(*g.gameObject());
    if (!rt) return false;
    const Transform* t = g.transform();
    Vec3 scale = t->lossyScale();
    // A zero scale flattens the rectangle and leaves no inverse to map the point through.
    if (scale.x == 0 || scale.y == 0) return false;
    float z = t->position().z;
    Vec3 world{screen.x, screen.y, z};
    if (!overlay) world = cam->ScreenToWorldPoint({screen.x, screen.y, z - cam->position().z});
    return rt->rect().Contains(t->InverseTransformPoint(world).xy());
}

const Canvas* CanvasOn(const GameObject& obj) {
    for (const auto& comp : obj.components())
        if (comp->Is(Component::kCanvas) && !comp->destroyed())
            return static_cast<const Canvas*>(comp.get());
    return nullptr;
}

namespace {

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
            // The nearest canvas supplies the sorting order, the outermost decides between overlay
            // and world space.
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
            // Compared left to right: an overlay key {1, 0, 3} beats a world-space {0, 5, 9}; the
            // walk number decides only when the first two are equal.
            DrawKey key{overlay ? 1 : 0, nearest->sortingOrder, order};
            if (!best_ || key > bestKey_) {
                best_ = g;
                bestKey_ = key;
            }
        }
        // Children come after the object's own graphics, so at equal sorting order they win over
        // their parent.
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

// The chain of transforms from the root down to `t`.
void ChainFromRoot(const Transform* t, std::vector<const Transform*>& chain) {
    chain.clear();
    for (; t; t = t->parent()) chain.push_back(t);
    std::reverse(chain.begin(), chain.end());
}

template <typename List, typename T>
std::size_t IndexIn(const List& list, const T* item) {
    // An item that is not in the list gives the list's length.
    std::size_t i = 0;
    for (const auto& x : list) {
        if (&*x == item) return i;
        ++i;
    }
    return i;
}

}  // namespace

bool WalkedAfter(const Graphic& a, const Graphic& b, const World& world,
                 std::vector<const Transform*>& ca, std::vector<const Transform*>& cb) {
    const GameObject* oa = a.gameObject();
    const GameObject* ob = b.gameObject();
    if (oa == ob) {
        for (const auto& c : oa->components()) {
            if (c.get() == &a) return false;
            if (c.get() == &b) return true;
        }
        return false;
    }
    ChainFromRoot(oa->transform(), ca);
    ChainFromRoot(ob->transform(), cb);
    std::size_t i = 0;
    while (i < ca.size() && i < cb.size() && ca[i] == cb[i]) ++i;
    // One chain is the start of the other: for root, panel against root, panel, icon the loop
    // stops at 2, and the longer chain, the descendant, is walked later.
    if (i == ca.size() || i == cb.size()) return ca.size() > cb.size();  // below the other
    if (i > 0) {
        const auto& siblings = ca[i - 1]->children();
        return IndexIn(siblings, ca[i]) > IndexIn(siblings, cb[i]);
    }
    const Scene* sa = ca[0]->gameObject()->scene();
    const Scene* sb = cb[0]->gameObject()->scene();
    // RaycastByWalk visits the active scene first, so a graphic outside it comes later.
    if (sa != sb) return sa != world.activeScene();
    return IndexIn(sa->objects(), ca[0]->gameObject()) >
           IndexIn(sb->objects(), cb[0]->gameObject());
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

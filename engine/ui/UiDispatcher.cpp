#include "engine/ui/UiDispatcher.h"

#include <tuple>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// A component can receive events when it is live and, if it is a behaviour, enabled on an active
// object.
bool Receives(const Component* c) {
    if (c->destroyed()) return false;
    if (auto* b = dynamic_cast<const Behaviour*>(c)) return b->isActiveAndEnabled();
    return c->gameObject()->activeInHierarchy();
}

template <typename... Handlers>
bool HandlesAny(const GameObject* obj) {
    for (const auto& c : obj->components())
        if (((dynamic_cast<Handlers*>(c.get()) != nullptr) || ...) && Receives(c.get()))
            return true;
    return false;
}

// The element itself or its nearest ancestor with a component implementing one of the handlers.
template <typename... Handlers>
GameObject* HandlerObject(GameObject* element) {
    for (Transform* t = element ? element->transform() : nullptr; t; t = t->parent())
        if (HandlesAny<Handlers...>(t->gameObject())) return t->gameObject();
    return nullptr;
}

template <typename Handler, typename Fn>
void Send(GameObject* obj, Fn&& fn) {
    if (!obj) return;
    // Collected first: a handler may add components to the object.
    std::vector<Handler*> targets;
    for (const auto& c : obj->components())
        if (auto* h = dynamic_cast<Handler*>(c.get()); h && Receives(c.get())) targets.push_back(h);
    for (Handler* h : targets) fn(*h);
}

// The drawing order of one element: overlay above world space, then the canvas sorting order,
// then the position in the depth-first walk of the hierarchy.
using DrawKey = std::tuple<int, int, std::size_t>;

class RaycastWalk {
  public:
    // With `mark`, every live raycast target's chain up to its scene root is marked for the
    // layout stamp (the mark does not depend on the point).
    RaycastWalk(Vec2 screen, bool mark) : screen_(screen), mark_(mark) {}

    void Visit(GameObject* obj, const Canvas* nearest, const Canvas* outer) {
        if (!obj->activeInHierarchy() || obj->destroyed()) return;
        for (const auto& comp : obj->components()) {
            if (!comp->Is(Component::kCanvas) || comp->destroyed()) continue;
            auto* c = static_cast<Canvas*>(comp.get());
            if (!c->enabled()) return;  // a disabled canvas hides its whole tree
            nearest = c;
            if (!outer) outer = c;
            break;
        }
        for (const auto& comp : obj->components()) {
            if (!comp->Is(Component::kGraphic) || comp->destroyed()) continue;
            auto* g = static_cast<Graphic*>(comp.get());
            std::size_t order = ++seq_;
            if (!outer || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
            if (mark_) MarkChain(g->transform());
            const bool overlay = outer->renderMode == Canvas::RenderMode::ScreenSpaceOverlay;
            if (!Hits(*g, overlay)) continue;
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

    static void MarkChain(const Transform* t) {
        for (; t; t = t->parent()) {
            const std::uint64_t marking = t->gameObject()->scene()->hitMarking();
            if (t->MarkedForHitTest(marking)) return;
            t->MarkForHitTest(marking);
        }
    }

  private:
    bool Hits(const Graphic& g, bool overlay) const {
        const RectTransform* rt = RectTransform::Of(*g.gameObject());
        if (!rt) return false;
        const Transform* t = g.transform();
        Vec3 scale = t->lossyScale();
        if (scale.x == 0 || scale.y == 0) return false;
        float z = t->position().z;
        Vec3 world{screen_.x, screen_.y, z};
        if (!overlay) {
            // World-space canvases: the screen point at the element's depth in front of the camera.
            if (!camera_) camera_ = Camera::main();  // the same for the whole walk
            const Camera* cam = camera_;
            world = cam->ScreenToWorldPoint({screen_.x, screen_.y, z - cam->position().z});
        }
        return rt->rect().Contains(t->InverseTransformPoint(world).xy());
    }

    Vec2 screen_;
    bool mark_;
    std::size_t seq_ = 0;
    mutable const Camera* camera_ = nullptr;
    Graphic* best_ = nullptr;
    DrawKey bestKey_{};
};

Graphic* Walk(World& world, Vec2 screen, bool mark) {
    RaycastWalk walk(screen, mark);
    for (Scene* scene : {world.activeScene(), world.keptScene()}) {
        if (!scene) continue;
        for (GameObject* root : scene->RootObjects()) walk.Visit(root, nullptr, nullptr);
    }
    return walk.best();
}

}  // namespace

Graphic* UiDispatcher::Raycast(World& world, Vec2 screen) const {
    return Walk(world, screen, false);
}

void UiDispatcher::Process(World& world, const InputState& input) {
    Scene* active = world.activeScene();
    Scene* kept = world.keptScene();
    const Key key{active, world.sceneSwitches(), active ? active->layoutStamp() : 0,
                  kept ? kept->layoutStamp() : 0, input.pointer};
    // Nothing the answer depends on has changed, and there is no press or release to send.
    if (tested_ && key == last_ && !input.pointerDown && !input.pointerUp) return;
    last_ = key;
    tested_ = true;
    ++hitTests_;
    for (Scene* s : {active, kept})
        if (s) s->NextHitMarking();
    // World-space canvases are hit through the camera.
    const Camera* cam = Camera::main();
    if (cam && cam->gameObject()) RaycastWalk::MarkChain(cam->transform());
    Graphic* top = Walk(world, input.pointer, true);
    GameObject* element = top ? top->gameObject() : nullptr;
    PointerEventData e{input.pointer, element};

    // Checked every frame, not only on pointer moves: widgets appear, vanish and move too.
    GameObject* over = HandlerObject<IPointerEnterHandler, IPointerExitHandler>(element);
    if (over != hovered_.get()) {
        GameObject* previous = hovered_.get();
        hovered_ = over;
        Send<IPointerExitHandler>(previous, [&](auto& h) { h.OnPointerExit(e); });
        Send<IPointerEnterHandler>(over, [&](auto& h) { h.OnPointerEnter(e); });
    }

    if (input.pointerDown) {
        GameObject* target = HandlerObject<IPointerDownHandler>(element);
        if (!target) target = HandlerObject<IPointerClickHandler>(element);
        pressed_ = target;
        pressedAt_ = world.time().unscaledTime;
        Send<IPointerDownHandler>(target, [&](auto& h) { h.OnPointerDown(e); });
    }

    if (input.pointerUp) {
        GameObject* pressed = pressed_.get();
        pressed_ = nullptr;
        if (pressed) {
            e.pressDuration = static_cast<float>(world.time().unscaledTime - pressedAt_);
            Send<IPointerUpHandler>(pressed, [&](auto& h) { h.OnPointerUp(e); });
            // A click is a release over the same handler that took the press.
            if (HandlerObject<IPointerClickHandler>(element) == pressed)
                Send<IPointerClickHandler>(pressed, [&](auto& h) { h.OnPointerClick(e); });
        }
    }
}

}  // namespace engine

#include "engine/ui/UiDispatcher.h"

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
    if (c->Is(Component::kBehaviour)) return static_cast<const Behaviour*>(c)->isActiveAndEnabled();
    return c->gameObject()->activeInHierarchy();
}

template <Component::Kind... Kinds>
bool HandlesAny(const GameObject* obj) {
    for (const auto& c : obj->components())
        if ((c->Is(Kinds) || ...) && Receives(c.get())) return true;
    return false;
}

// The element itself or its nearest ancestor with a component implementing one of the handlers.
template <Component::Kind... Kinds>
GameObject* HandlerObject(GameObject* element) {
    for (Transform* t = element ? element->transform() : nullptr; t; t = t->parent())
        if (HandlesAny<Kinds...>(t->gameObject())) return t->gameObject();
    return nullptr;
}

template <typename Handler, Component::Kind kind, typename Fn>
void Send(GameObject* obj, Fn&& fn) {
    if (!obj) return;
    // Collected first: a handler may add components to the object.
    std::vector<Handler*> targets;
    for (const auto& c : obj->components())
        if (c->Is(kind) && Receives(c.get()))
            if (auto* h = dynamic_cast<Handler*>(c.get())) targets.push_back(h);
    for (Handler* h : targets) fn(*h);
}

}  // namespace

UiDispatcher::Key UiDispatcher::KeyOf(World& world, Vec2 pointer) {
    Scene* active = world.activeScene();
    Scene* kept = world.keptScene();
    Key key;
    key.layout = {active, world.sceneSwitches(), active ? active->layoutStamp() : 0,
                  kept ? kept->layoutStamp() : 0};
    key.structure = {active, world.sceneSwitches(), active ? active->structureStamp() : 0,
                     kept ? kept->structureStamp() : 0};
    key.pointer = pointer;
    return key;
}

void UiDispatcher::BeginPass(World& world, const Stamps& layout) {
    if (passed_ && layout == passStamps_) return;
    passed_ = true;
    passStamps_ = layout;
    for (Scene* s : {world.activeScene(), world.keptScene()})
        if (s) s->NextHitMarking();
    // World-space canvases are hit through the camera.
    const Camera* cam = Camera::main();
    if (cam && cam->gameObject()) {
        bool destroyed = false;
        cam->transform()->MarkChainForHitTest(cam->gameObject()->scene()->hitMarking(), destroyed);
    }
    targets_.NewPass();
}

Graphic* UiDispatcher::Raycast(World& world, Vec2 screen) {
    BeginPass(world, KeyOf(world, screen).layout);
    return targets_.Raycast(world, screen);
}

void UiDispatcher::HitTestAndSend(World& world, const InputState& input) {
    const bool press = input.pointerDown || input.pointerUp;
    const Key key = KeyOf(world, input.pointer);
    const bool same = tested_ && key == last_;
    // Nothing the answer depends on has changed, and there is no press or release to send.
    if (same && !press) return;
    Graphic* top = nullptr;
    if (same && topTargets_ == targets_.epoch() && (!topHit_ || top_)) {
        // A press or release where the last answer still holds.
        top = top_.get();
    } else {
        const bool placementOnly =
            tested_ && !press && key.pointer == last_.pointer && key.structure == last_.structure;
        last_ = key;
        tested_ = true;
        BeginPass(world, key.layout);
        // Only transforms moved: unless one of them took a target over or off the pointer, the
        // answer stands.
        if (placementOnly && !targets_.Refresh(world, input.pointer)) return;
        ++hitTests_;
        top = targets_.Raycast(world, input.pointer);
        top_ = top;
        topHit_ = top != nullptr;
        topTargets_ = targets_.epoch();
    }
    GameObject* element = top ? top->gameObject() : nullptr;
    PointerEventData e{input.pointer, element};

    // Checked every frame, not only on pointer moves: widgets appear, vanish and move too.
    GameObject* over = HandlerObject<Component::kPointerEnter, Component::kPointerExit>(element);
    if (over != hovered_.get()) {
        GameObject* previous = hovered_.get();
        hovered_ = over;
        Send<IPointerExitHandler, Component::kPointerExit>(previous,
                                                           [&](auto& h) { h.OnPointerExit(e); });
        Send<IPointerEnterHandler, Component::kPointerEnter>(over,
                                                             [&](auto& h) { h.OnPointerEnter(e); });
    }

    if (input.pointerDown) {
        GameObject* target = HandlerObject<Component::kPointerDown>(element);
        if (!target) target = HandlerObject<Component::kPointerClick>(element);
        pressed_ = target;
        pressedAt_ = world.time().unscaledTime;
        Send<IPointerDownHandler, Component::kPointerDown>(target,
                                                           [&](auto& h) { h.OnPointerDown(e); });
    }

    if (input.pointerUp) {
        GameObject* pressed = pressed_.get();
        pressed_ = nullptr;
        if (pressed) {
            e.pressDuration = static_cast<float>(world.time().unscaledTime - pressedAt_);
            Send<IPointerUpHandler, Component::kPointerUp>(pressed,
                                                           [&](auto& h) { h.OnPointerUp(e); });
            // A click is a release over the same handler that took the press.
            if (HandlerObject<Component::kPointerClick>(element) == pressed)
                Send<IPointerClickHandler, Component::kPointerClick>(
                    pressed, [&](auto& h) { h.OnPointerClick(e); });
        }
    }
}

}  // namespace engine

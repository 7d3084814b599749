/*
 * Builds the object tree and keeps its scene, parent and active state in step. Scenes own the
 * objects and objects own their components, while parents and children are linked by plain
 * Transform pointers. Create places an object in a scene and Attach gives it components; SetActive
 * and OnParentChanged both end in RefreshActive, which carries the effective active flag down the
 * tree and tells the world of each component affected. Destruction is only requested here, and
 * routines and delayed calls are handed to the world with the behaviour as their owner.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDispatcher.h"

namespace engine {

// The transform is a member, so it lives exactly as long as the object. Parents, children and
// components keep its address, which is why ownership moves between scenes by pointer and the
// object itself stays put.
GameObject::GameObject(std::string name, Scene* scene)
    : name_(std::move(name)), transform_(this), scene_(scene) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    World& w = World::current();
    Scene* scene = parent ? parent->gameObject()->scene() : w.activeScene();
    // Without a parent or an active scene the object goes to the kept scene, so it has an owner in
    // each case.
    if (!scene) scene = w.keptScene();
    auto obj = std::make_unique<GameObject>(std::move(name), scene);
    GameObject* raw = scene->Adopt(std::move(obj));
    if (parent) {
        raw->transform_.parent_ = parent;
        // A layout's parents mostly hold a few children: room for them at once.
        if (parent->children_.capacity() == 0) parent->children_.reserve(4);
        parent->children_.push_back(&raw->transform_);
        // The flag is copied without RefreshActive: a new object has no components to notify and
        // no children to update.
        raw->activeInHierarchy_ = parent->gameObject()->activeInHierarchy_;
    }
    return raw;
}

// The build runs between BeginBuild and EndBuild, and a template without a build function still
// closes the pair and returns null.
GameObject* GameObject::Instantiate(const Template& tpl, Transform* parent) {
    World& w = World::current();
    w.BeginBuild();
    GameObject* root = tpl.build ? tpl.build(parent) : nullptr;
    w.EndBuild();
    return root;
}

// The active scene is searched first, so its object wins over a kept one of the same name.
GameObject* GameObject::Find(std::string_view name) {
    World& w = World::current();
    for (Scene* s : {w.activeScene(), w.keptScene()})
        if (s)
            if (GameObject* o = s->FindObject(name)) return o;
    return nullptr;
}

// Only marks the object, so pointers to it still work for the rest of the current call; null is
// ignored.
void GameObject::Destroy(GameObject* obj) {
    if (obj) World::current().MarkForDestroy(obj);
}

void GameObject::Destroy(Component* component) {
    if (component) World::current().MarkForDestroy(component);
}

// Moves the whole tree from its root, even when obj is a deep child, so that parent and children
// stay in one scene.
void GameObject::KeepAcrossLoads(GameObject* obj) {
    if (!obj) return;
    World& w = World::current();
    GameObject* root = obj->transform_.root()->gameObject();
    Scene* kept = w.keptScene();
    if (root->scene_ == kept) return;
    // Move the whole tree, keeping creation order.
    std::vector<GameObject*> tree;
    std::vector<Transform*> stack{&root->transform_};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        tree.push_back(t->gameObject());
        // Pushed in reverse because the stack pops the last one first: for children A and B the
        // tree lists the root, A, A's descendants, then B.
        for (auto it = t->children_.rbegin(); it != t->children_.rend(); ++it) stack.push_back(*it);
    }
    Scene* from = root->scene_;
    // The source scene was read before this loop because the first SetScene changes root->scene_.
    // Release passes ownership straight to Adopt.
    for (GameObject* g : tree) kept->Adopt(from->Release(g))->SetScene(kept);
}

void GameObject::SetScene(Scene* scene) {
    scene_ = scene;
}

// Sets the object's own flag even under an inactive parent. RefreshActive then finds the effective
// state unchanged, and the new value takes effect when the parent is activated.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (scene_) scene_->TouchLayout();
    RefreshActive();
}

// Expects the new parent to be in place already. The subtree changes scene before RefreshActive
// runs, so callbacks triggered there see the new scene. Under a parent marked as destroyed it
// stays in its old scene.
void GameObject::OnParentChanged() {
    Transform* p = transform_.parent();
    if (p && p->gameObject()->scene_ != scene_ && !transform_.parent()->gameObject()->destroyed_) {
        // Reparenting across scenes moves the subtree into the parent's scene.
        Scene* target = p->gameObject()->scene_;
        std::vector<Transform*> stack{&transform_};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            GameObject* g = t->gameObject();
            target->Adopt(g->scene_->Release(g))->SetScene(target);
            for (Transform* c : t->children_) stack.push_back(c);
        }
    }
    World::current().ui().CanvasesChanged();  // the canvases above it may be others
    RefreshActive();
}

void GameObject::RefreshActive() {
    Transform* p = transform_.parent();
    bool now = activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
    if (now == activeInHierarchy_) {
        // Children may still differ if only this flag moved within an inactive parent.
        return;
    }
    // Written before the children are visited, since each child works out its own state from this
    // flag.
    activeInHierarchy_ = now;
    World& w = World::current();
    if (now) {
        for (auto& c : components_) w.OnActivated(c.get());
    } else {
        for (auto& c : components_) w.OnDeactivated(c.get());
    }
    // The children as they are now: a callback above may add or move some. A few are copied
    // on the stack.
    const Transform::ChildList& live = transform_.children();
    // Up to 16 children fit the array; 17 or more take the heap copy below.
    constexpr std::size_t kOnStack = 16;
    if (live.size() <= kOnStack) {
        Transform* children[kOnStack];
        const std::size_t n = live.size();
        std::copy(live.begin(), live.end(), children);
        for (std::size_t i = 0; i < n; ++i) children[i]->gameObject()->RefreshActive();
    } else {
        const std::vector<Transform*> children(live.begin(), live.end());
        for (Transform* c : children) c->gameObject()->RefreshActive();
    }
}

// Takes ownership of the component. The back pointers and sequence number are set before the world
// hears of it, so Awake can already use gameObject() and transform().
void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    raw->transform_ = &transform_;
    World& w = World::current();
    raw->seq_ = w.NextSeq();
    // Room for the usual few at once (a rectangle, a picture or label, a button), instead of
    // growing one by one.
    if (components_.capacity() == 0) components_.reserve(4);
    components_.push_back(std::move(component));
    if (scene_) scene_->TouchLayout();
    // What hit tests keep of the hierarchy.
    if (raw->Is(Component::kGraphic) && static_cast<Graphic*>(raw)->raycastTarget())
        w.ui().Track(static_cast<Graphic*>(raw));
    if (raw->Is(Component::kCanvas)) w.ui().CanvasesChanged();
    if (raw->Is(Component::kRectTransform)) transform_.Moved();
    w.Register(raw);
    // On an inactive object nothing is woken yet; RefreshActive reports the component through
    // OnActivated once the object becomes active.
    if (activeInHierarchy_) w.AwakeNowOrLater(raw);
}

// Needs an attached behaviour, as gameObject() is null before Attach. Before Awake or on an
// inactive object only the flag changes. enableNotified_ keeps OnEnable and OnDisable strictly
// alternating.
void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (Scene* s = gameObject()->scene()) s->TouchLayout();
    if (Is(kCanvas)) World::current().ui().CanvasesChanged();
    if (!awoken_ || !gameObject()->activeInHierarchy()) return;
    if (enabled) World::current().OnEnabled();
    if (enabled && !enableNotified_) {
        // Set before the callback: if OnEnable itself calls SetEnabled(false), the inner call
        // finds the flag set and sends the matching OnDisable.
        enableNotified_ = true;
        OnEnable();
    } else if (!enabled && enableNotified_) {
        enableNotified_ = false;
        OnDisable();
    }
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject()->activeInHierarchy();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    return World::current().Start(this, std::move(routine));
}

// Only raises the epoch and touches no routine itself, so a routine may call it on its own owner.
// Delayed calls are separate and need CancelInvoke.
void Behaviour::StopAllRoutines() {
    ++routineEpoch_;
}

// The behaviour goes along as the owner, which is how CancelInvoke later finds its calls.
void Behaviour::Invoke(std::function<void()> fn, double seconds) {
    World::current().AddInvoke(this, std::move(fn), seconds);
}

void Behaviour::CancelInvoke() {
    World::current().CancelInvokes(this);
}

}  // namespace engine

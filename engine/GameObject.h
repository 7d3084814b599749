#pragma once
// A scene object: a name, a Transform, an active flag and the components it owns.
// Objects are created in the active scene (or under a parent, in the parent's scene) and are
// destroyed at the end of the frame in which Destroy was called.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/BlockPool.h"
#include "engine/Component.h"
#include "engine/Transform.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Scene;
class GameObject;
class Graphic;
class Canvas;
class Collider2D;
class RectTransform;

// An object template: a named recipe that builds an object tree under a parent.
struct Template {
    std::string name;
    std::function<GameObject*(Transform* parent)> build;
};

class GameObject final : public Object {
  public:
    GameObject(std::string name, Scene* scene);
    ~GameObject() override;

    // Creates an object in the active scene, or under `parent` in the parent's scene.
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // Builds a copy of the template under `parent`; Awake of its components runs before this
    // returns, Start before their first Update.
    static GameObject* Instantiate(const Template& tpl, Transform* parent = nullptr);
    // First active object with this name in the loaded scenes (active scene first).
    static GameObject* Find(std::string_view name);
    // Marks the object (and its children) for destruction at the end of the frame.
    static void Destroy(GameObject* obj);
    static void Destroy(Component* component);
    // Moves the object's root out of the active scene so that scene loads keep it.
    static void KeepAcrossLoads(GameObject* obj);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }
    Scene* scene() const { return scene_; }
    bool destroyed() const { return destroyed_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        static_cast<Component*>(raw)->callbacks_ = detail::CallbacksOf<T>();
        static_cast<Component*>(raw)->kinds_ |= HandlerKindsOf<T>();
        Attach(std::move(owned));
        return raw;
    }
    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (T* t = Cast<T>(*c)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        AppendComponents(out);
        return out;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* c : transform_.children())
            if (auto* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        AppendComponents(out);
        for (Transform* c : transform_.children())
            c->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
    }
    // The components in the order they were added.
    using ComponentList =
        std::vector<std::unique_ptr<Component>, blocks::Allocator<std::unique_ptr<Component>>>;
    const ComponentList& components() const { return components_; }

  private:
    // The kind bits every T has: its tagged bases' constructors set them, so a component
    // without them is no T and needs no dynamic_cast to tell.
    template <typename T>
    static constexpr std::uint16_t KindsOf() {
        return static_cast<std::uint16_t>(
            (std::is_base_of_v<Behaviour, T> ? Component::kBehaviour : 0) |
            (std::is_base_of_v<Graphic, T> ? Component::kGraphic : 0) |
            (std::is_base_of_v<Canvas, T> ? Component::kCanvas : 0) |
            (std::is_base_of_v<Collider2D, T> ? Component::kCollider : 0) |
            (std::is_base_of_v<RectTransform, T> ? Component::kRectTransform : 0));
    }
    // The kind bits no T has. A component has a single Component base, so it can be both a T
    // and one of the tagged classes only if one of the two derives from the other; the tagged
    // classes derive straight from Behaviour or Component, so a component of a tagged kind that
    // T does not derive from is no T (a plain behaviour is never looked for among pictures).
    template <typename T>
    static constexpr std::uint16_t ExcludedKindsOf() {
        if constexpr (!std::is_base_of_v<Component, T> || std::is_same_v<T, Component> ||
                      std::is_same_v<T, Behaviour>) {
            return 0;
        } else {
            constexpr std::uint16_t tagged = Component::kBehaviour | Component::kGraphic |
                                             Component::kCanvas | Component::kCollider |
                                             Component::kRectTransform;
            return static_cast<std::uint16_t>(tagged & ~KindsOf<T>());
        }
    }
    template <typename T>
    static constexpr bool IsTaggedKind() {
        return std::is_same_v<T, Component> || std::is_same_v<T, Behaviour> ||
               std::is_same_v<T, Graphic> || std::is_same_v<T, Canvas> ||
               std::is_same_v<T, Collider2D> || std::is_same_v<T, RectTransform>;
    }
    // The component as a T, or null (also when it is marked for destruction).
    template <typename T>
    static T* Cast(Component& c) {
        constexpr std::uint16_t kinds = KindsOf<T>();
        constexpr std::uint16_t excluded = ExcludedKindsOf<T>();
        if ((c.kinds_ & kinds) != kinds || (c.kinds_ & excluded) != 0 || c.destroyed_)
            return nullptr;
        // A tagged class itself needs no check: only its constructor sets its bit.
        if constexpr (IsTaggedKind<T>())
            return static_cast<T*>(&c);
        else
            return dynamic_cast<T*>(&c);
    }
    template <typename T>
    void AppendComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (T* t = Cast<T>(*c)) out.push_back(t);
    }
    // The pointer handlers T implements, as kind bits.
    template <typename T>
    static constexpr std::uint16_t HandlerKindsOf() {
        return static_cast<std::uint16_t>(
            (std::is_base_of_v<IPointerEnterHandler, T> ? Component::kPointerEnter : 0) |
            (std::is_base_of_v<IPointerExitHandler, T> ? Component::kPointerExit : 0) |
            (std::is_base_of_v<IPointerClickHandler, T> ? Component::kPointerClick : 0) |
            (std::is_base_of_v<IPointerDownHandler, T> ? Component::kPointerDown : 0) |
            (std::is_base_of_v<IPointerUpHandler, T> ? Component::kPointerUp : 0));
    }
    friend class Transform;
    friend class Scene;
    friend class World;
    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged();
    void RefreshActive();
    void SetScene(Scene* scene);

    std::string name_;
    Transform transform_;
    Scene* scene_;
    ComponentList components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool freeing_ = false;  // torn down, to be freed by its scene
};

template <typename T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

}  // namespace engine

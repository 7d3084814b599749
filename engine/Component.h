#pragma once
// Component: something attached to a GameObject. Behaviour: a component with the host callbacks
// (Awake, OnEnable, Start, FixedUpdate, LogicStep, Update, LateUpdate, OnDisable, OnDestroy), an
// execution order (lower runs first; default 0), stepped routines and delayed calls.
#include <cstdint>
#include <functional>
#include <string_view>
#include <type_traits>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
  public:
    GameObject* gameObject() const { return gameObject_; }
    // The owner's transform, kept at attachment: read in every step of the lanes.
    Transform* transform() const { return transform_; }
    // Marked by Destroy; freed at the end of the frame.
    bool destroyed() const { return destroyed_; }
    template <typename T>
    T* GetComponent() const;

    // Kinds the frame looks for every frame, set by the kind's own constructor (the pointer
    // handlers by AddComponent) so that neither attaching nor the per-frame walks need a
    // dynamic_cast.
    enum Kind : std::uint16_t {
        kBehaviour = 1,
        kGraphic = 2,
        kCanvas = 4,
        kCollider = 8,
        kRectTransform = 16,
        // The pointer event handlers (engine/ui/PointerEvents.h) it implements.
        kPointerEnter = 32,
        kPointerExit = 64,
        kPointerClick = 128,
        kPointerDown = 256,
        kPointerUp = 512
    };
    bool Is(Kind k) const { return (kinds_ & k) != 0; }

    // The per-frame callbacks the component's class overrides; the frame calls only those.
    // Known for components added through AddComponent<T>; any other is assumed to have all.
    enum Callback : unsigned char {
        kFixedUpdate = 1,
        kUpdate = 2,
        kLateUpdate = 4,
        kLogicStep = 8
    };
    bool Has(Callback c) const { return (callbacks_ & c) != 0; }
    // Counts attachments in the world; later components are newer.
    std::uint64_t creationSeq() const { return seq_; }

  protected:
    Component() = default;
    void AddKind(Kind k) { kinds_ |= k; }

  private:
    friend class GameObject;
    friend class World;
    std::uint16_t kinds_ = 0;
    unsigned char callbacks_ = kFixedUpdate | kUpdate | kLateUpdate | kLogicStep;
    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;
    std::uint64_t seq_ = 0;
    bool destroyed_ = false;
};

class Behaviour : public Component {
  public:
    Behaviour() { AddKind(kBehaviour); }
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    // One step of the game's rules on the fixed logic clock (Time::logicDeltaTime of game time),
    // in step with the physics steps: what decides a match runs here, so the frame rate does not.
    virtual void LogicStep() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Lower orders run first in every callback; the event bus and the global cycle use -100.
    virtual int ExecutionOrder() const { return 0; }
    // An animation clip that ends calls this with the clip's function name; true if handled.
    virtual bool OnAnimationEvent(std::string_view /*function*/) { return false; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

    // Starts a routine owned by this behaviour; its first segment runs before this returns.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();
    // Calls fn after `seconds` of game time (in the frame's Update phase), unless this behaviour
    // has been destroyed by then.
    void Invoke(std::function<void()> fn, double seconds);
    template <typename T>
    void Invoke(void (T::*method)(), double seconds) {
        T* self = static_cast<T*>(this);
        Invoke([self, method] { (self->*method)(); }, seconds);
    }
    void CancelInvoke();

    std::uint32_t routineEpoch() const { return routineEpoch_; }
    int executionOrderValue() const { return executionOrder_; }

  private:
    friend class GameObject;
    friend class World;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableNotified_ = false;
    std::uint32_t routineEpoch_ = 0;
    int executionOrder_ = 0;
};

namespace detail {
// True unless T's own declaration of the callback is Behaviour's empty one. An override that
// cannot be seen from here (protected or private) counts as one.
#define FIVELANES_OVERRIDES(Name)                                              \
    template <typename T>                                                      \
    constexpr bool Overrides##Name() {                                         \
        if constexpr (requires { &T::Name; })                                  \
            return !std::is_same_v<decltype(&T::Name), void (Behaviour::*)()>; \
        else                                                                   \
            return true;                                                       \
    }
FIVELANES_OVERRIDES(FixedUpdate)
FIVELANES_OVERRIDES(LogicStep)
FIVELANES_OVERRIDES(Update)
FIVELANES_OVERRIDES(LateUpdate)
#undef FIVELANES_OVERRIDES

template <typename T>
constexpr unsigned char CallbacksOf() {
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return 0;
    } else {
        return static_cast<unsigned char>(
            (OverridesFixedUpdate<T>() ? Component::kFixedUpdate : 0) |
            (OverridesLogicStep<T>() ? Component::kLogicStep : 0) |
            (OverridesUpdate<T>() ? Component::kUpdate : 0) |
            (OverridesLateUpdate<T>() ? Component::kLateUpdate : 0));
    }
}
}  // namespace detail

}  // namespace engine

#pragma once
// Service: a long-lived scene component that registers itself in the ServiceLocator under its
// concrete class when it is created, fills its marked fields before its first frame, and
// removes itself again when it is destroyed (unless it is single across scenes).
//
// Marked fields (OtherAttribute) are engine::Ref<T> members, T a strict subclass of Service.
// A class declares them with MarkOther, usually in its constructor (any time before Start):
//
//     GameCore::GameCore() {
//         MarkOther(&GameCore::roadManager);
//         MarkOther(&GameCore::horseFactory);
//     }
//
// MarkOther(&C::field, OtherAttribute<Sub>{}) looks the field up under Sub instead, when Sub is
// a strict subclass of the field's type. Fields a base class marks are filled as well, except
// those it marks with MarkOtherPrivate (a base class's private fields are not visited). A field
// declared as Ref<Service> or as a Ref to an interface cannot be marked (compile error).
#include <functional>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace Services {

class Service;

// Marker of an injected field. Marker, when given, names the class to look the field up under.
template <typename Marker = void>
struct OtherAttribute {
    using type = Marker;
};

template <typename T, typename Base>
inline constexpr bool IsStrictSubclassOf =
    !std::is_void_v<T> && !std::is_void_v<Base> && std::is_base_of_v<Base, T> &&
    !std::is_same_v<std::remove_cv_t<T>, std::remove_cv_t<Base>>;

// Whether a field of this type may carry OtherAttribute: engine::Ref<T>, T a strict subclass of
// Service.
template <typename Field>
inline constexpr bool CanMarkOther = false;
template <typename T>
inline constexpr bool CanMarkOther<engine::Ref<T>> = IsStrictSubclassOf<T, Service>;

class Service : public engine::Behaviour {
  public:
    // One instance across all scenes: a later instance of its class destroys itself on
    // registration, and this one never removes its entry. Derived services set it before
    // calling Service::Awake.
    bool singleInAllScene = false;

    void SetDestroyIndex(int index) { destroyIndex = index; }
    // Destroys this service's object (and asks the other services on it to destroy themselves)
    // when index equals the one set with SetDestroyIndex.
    void DestroySelfAtIndex(int index);
    // Requests destruction of the object that holds this service (carried out at frame end).
    void DestroySelf();
    // Fills the marked fields from the locator; run by Start.
    void GetOtherService();

  protected:
    // Registers the service. Overrides call this first.
    void Awake() override;
    // Injects the marked fields. Overrides call this first.
    void Start() override;
    void OnDestroy() override;

    template <typename C, typename T, typename Marker = void>
    requires CanMarkOther<engine::Ref<T>>
    void MarkOther(engine::Ref<T> C::*field, OtherAttribute<Marker> = {}) {
        Mark<C, T, Marker>(field, false);
    }
    // A marked field that C keeps private: like a private field of a base class it is not
    // visited for an instance of a class derived from C, only for C itself.
    template <typename C, typename T, typename Marker = void>
    requires CanMarkOther<engine::Ref<T>>
    void MarkOtherPrivate(engine::Ref<T> C::*field, OtherAttribute<Marker> = {}) {
        Mark<C, T, Marker>(field, true);
    }

  private:
    template <typename C, typename T, typename Marker>
    void Mark(engine::Ref<T> C::*field, bool isPrivate) {
        static_assert(std::is_base_of_v<Service, C>, "a marked field belongs to a service class");
        using Lookup = std::conditional_t<IsStrictSubclassOf<Marker, T>, Marker, T>;
        injected_.push_back([field, isPrivate](Service& self) {
            if (isPrivate && typeid(self) != typeid(C)) return;
            if (auto* owner = dynamic_cast<C*>(&self))
                owner->*field = dynamic_cast<T*>(Find(std::type_index(typeid(Lookup))));
        });
    }

    // ServiceLocator::Get, reachable from the templates above.
    static Service* Find(std::type_index type);

    int destroyIndex = -1;
    std::vector<std::function<void(Service&)>> injected_;
};

}  // namespace Services

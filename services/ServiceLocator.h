#pragma once
// The registry of services, one entry per concrete class, one registry per engine world. Entries
// are weak: an entry whose service has been freed reads as empty, so the locator never hands out
// a destroyed object.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "engine/Object.h"
#include "services/Service.h"

namespace Services {

class ServiceLocator {
  public:
    ServiceLocator() = delete;

    // Adds the service under its concrete class. A duplicate of a single-across-scenes class
    // destroys itself; any other duplicate replaces the entry with a warning.
    static void Register(Service* service);
    // Removes the entry of the service's concrete class, whichever instance it names.
    static void UnRegister(Service* service);
    // The service registered under exactly this class, or null with a warning.
    static Service* Get(std::type_index type);
    template <typename T>
    static T* Get() {
        static_assert(std::is_base_of_v<Service, T>, "only services are registered");
        if (T* s = TryGet<T>()) return s;
        return static_cast<T*>(Get(std::type_index(typeid(T))));
    }

    // The same, without the warning: for callers to which a missing service is no fault.
    static Service* TryGet(std::type_index type);
    template <typename T>
    static T* TryGet() {
        static_assert(std::is_base_of_v<Service, T>, "only services are registered");
        static const std::size_t slot = NewSlot();
        return static_cast<T*>(TryGet(slot, std::type_index(typeid(T))));
    }

    // Grows whenever the world's registry may have changed (a service registered, replaced or
    // removed): an answer kept by a caller holds while this stays the same and the service it
    // names is alive.
    static std::uint64_t Version();

  private:
    // Each class asked for by name in the code has a small number of its own, the same in every
    // world: its answer's place in the world's registry, found without hashing (the overlays ask
    // several times a frame).
    static std::size_t NewSlot();
    static Service* TryGet(std::size_t slot, std::type_index type);
    struct Map;
    static Map& map();
    static std::unordered_map<std::type_index, engine::Ref<Service>>& serviceDict();
};

}  // namespace Services

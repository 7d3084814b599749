#include "services/ServiceLocator.h"

#include <atomic>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"
#include "services/TypeName.h"

namespace Services {

struct ServiceLocator::Map {
    std::unordered_map<std::type_index, engine::Ref<Service>> dict;
    // The answers given since the registry last changed, found by the address of the type's
    // name (no hashing of the name itself: several lookups a frame go through here). A type
    // whose name sits at another address simply takes the slow path.
    struct Answer {
        engine::Ref<Service> service;
        bool registered = false;
    };
    std::unordered_map<const char*, Answer> answers;
    // The same by slot (see NewSlot); `known` is false until the slot was answered.
    struct SlotAnswer {
        engine::Ref<Service> service;
        bool known = false;
        bool registered = false;
    };
    std::vector<SlotAnswer> slots;
    std::uint64_t version = 0;
};

ServiceLocator::Map& ServiceLocator::map() {
    return engine::World::current().State<Map>();
}

std::unordered_map<std::type_index, engine::Ref<Service>>& ServiceLocator::serviceDict() {
    Map& m = map();
    m.answers.clear();  // the caller may change the registry
    m.slots.clear();
    ++m.version;
    return m.dict;
}

void ServiceLocator::Register(Service* service) {
    if (!service) return;
    std::type_index key(typeid(*service));
    auto& dict = serviceDict();
    auto it = dict.find(key);
    // An entry whose service has been freed counts as absent.
    if (it != dict.end() && it->second) {
        // The same instance again: a single-across-scenes service stays registered and alive
        // (destroying it would leave its entry naming a dead service); any other service is an
        // ordinary duplicate, warned about, and stays registered.
        if (it->second.get() == service) {
            if (!service->singleInAllScene)
                engine::Log::Warning("服务引用的脚本被修改了，服务类型为{0}", QualifiedName(key));
            return;
        }
        if (service->singleInAllScene) {
            service->DestroySelf();
            return;
        }
        engine::Log::Warning("服务引用的脚本被修改了，服务类型为{0}", QualifiedName(key));
        it->second = service;
        return;
    }
    dict.insert_or_assign(key, engine::Ref<Service>(service));
}

void ServiceLocator::UnRegister(Service* service) {
    if (!service) return;
    serviceDict().erase(std::type_index(typeid(*service)));
}

Service* ServiceLocator::TryGet(std::type_index type) {
    if (!engine::World::exists()) return nullptr;
    Map& m = map();
    if (auto known = m.answers.find(type.name()); known != m.answers.end()) {
        if (!known->second.registered) return nullptr;
        if (Service* s = known->second.service.get()) return s;
        // Freed since: the slow path below forgets the entry.
    }
    Map::Answer& answer = m.answers[type.name()];
    auto it = m.dict.find(type);
    if (it != m.dict.end()) {
        if (Service* s = it->second.get()) {
            answer = {it->second, true};
            return s;
        }
        m.dict.erase(it);
    }
    answer = {};
    return nullptr;
}

std::uint64_t ServiceLocator::Version() {
    return engine::World::exists() ? map().version : 0;
}

std::size_t ServiceLocator::NewSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

Service* ServiceLocator::TryGet(std::size_t slot, std::type_index type) {
    if (!engine::World::exists()) return nullptr;
    Map& m = map();
    if (slot < m.slots.size()) {
        const Map::SlotAnswer& known = m.slots[slot];
        if (known.known) {
            if (!known.registered) return nullptr;
            if (Service* s = known.service.get()) return s;
        }
    }
    // Not answered since the registry last changed, or freed since: the slow path decides.
    Service* s = TryGet(type);
    if (slot >= m.slots.size()) m.slots.resize(slot + 1);
    m.slots[slot] = {engine::Ref<Service>(s), true, s != nullptr};
    return s;
}

Service* ServiceLocator::Get(std::type_index type) {
    if (Service* s = TryGet(type)) return s;
    engine::Log::Warning("服务不存在，服务类型为{0}", QualifiedName(type));
    return nullptr;
}

}  // namespace Services

#include "services/ServiceLocator.h"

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
};

ServiceLocator::Map& ServiceLocator::map() {
    return engine::World::current().State<Map>();
}

std::unordered_map<std::type_index, engine::Ref<Service>>& ServiceLocator::serviceDict() {
    Map& m = map();
    m.answers.clear();  // the caller may change the registry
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

Service* ServiceLocator::Get(std::type_index type) {
    if (Service* s = TryGet(type)) return s;
    engine::Log::Warning("服务不存在，服务类型为{0}", QualifiedName(type));
    return nullptr;
}

}  // namespace Services

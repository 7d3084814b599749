#include "services/ServiceLocator.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "services/TypeName.h"

namespace Services {

namespace {
struct ServiceMap {
    std::unordered_map<std::type_index, engine::Ref<Service>> dict;
};
}  // namespace

std::unordered_map<std::type_index, engine::Ref<Service>>& ServiceLocator::serviceDict() {
    return engine::World::current().State<ServiceMap>().dict;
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
    auto& dict = serviceDict();
    auto it = dict.find(type);
    if (it == dict.end()) return nullptr;
    if (Service* s = it->second.get()) return s;
    dict.erase(it);
    return nullptr;
}

Service* ServiceLocator::Get(std::type_index type) {
    if (Service* s = TryGet(type)) return s;
    engine::Log::Warning("服务不存在，服务类型为{0}", QualifiedName(type));
    return nullptr;
}

}  // namespace Services

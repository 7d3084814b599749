/*
 * Ties a service's life cycle to the locator: Awake registers it and Start injects its marked
 * fields, so the services it needs must have registered by then.
 */
#include "services/Service.h"

#include "engine/GameObject.h"
#include "services/ServiceLocator.h"

namespace Services {

void Service::Awake() {
    ServiceLocator::Register(this);
}

void Service::Start() {
    GetOtherService();
}

void Service::OnDestroy() {
    if (!singleInAllScene) ServiceLocator::UnRegister(this);
}

void Service::GetOtherService() {
    // Each run repeats the lookups, so a visited field whose service is missing becomes null.
    for (auto& inject : injected_) inject(*this);
}

void Service::DestroySelf() {
    engine::GameObject::Destroy(gameObject());
}

void Service::DestroySelfAtIndex(int index) {
    if (index != destroyIndex) return;
    for (Service* other : gameObject()->GetComponents<Service>())
        if (other != this) other->DestroySelf();
    engine::GameObject::Destroy(gameObject());
}

Service* Service::Find(std::type_index type) {
    return ServiceLocator::Get(type);
}

}  // namespace Services

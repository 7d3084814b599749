/*
 * Keeps the scene's objects in one owning list, in the order they were adopted, and searches it
 * from the front. Adding, releasing or freeing objects advances the layout and structure stamps,
 * so results kept under an older stamp can be recognised as stale.
 */
#include "engine/Scene.h"

#include <algorithm>

namespace engine {

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->transform()->parent()) out.push_back(o.get());
    return out;
}

GameObject* Scene::FindObject(std::string_view name, bool includeInactive) const {
    // Destroyed objects can still be in the list, so they are skipped even when inactive ones are
    // wanted.
    for (auto& o : objects_)
        if (o->name() == name && !o->destroyed() && (includeInactive || o->activeInHierarchy()))
            return o.get();
    return nullptr;
}

GameObject* Scene::Adopt(std::unique_ptr<GameObject> obj) {
    GameObject* raw = obj.get();
    objects_.push_back(std::move(obj));
    TouchLayout();
    return raw;
}

std::unique_ptr<GameObject> Scene::Release(GameObject* obj) {
    auto it = std::find_if(objects_.begin(), objects_.end(),
                           [obj](const auto& p) { return p.get() == obj; });
    if (it == objects_.end()) return nullptr;
    // Ownership moves out first, so the erase removes an empty pointer and the object survives.
    auto owned = std::move(*it);
    objects_.erase(it);
    TouchLayout();
    return owned;
}

void Scene::FreeTornDown() {
    if (std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->freeing_; }))
        TouchLayout();
}

}  // namespace engine

#pragma once
// A loaded scene: owns its objects. The world holds the active scene and the scene of objects
// kept across loads.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"

namespace engine {

class Scene {
  public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }

    // Objects without a parent, in creation order.
    std::vector<GameObject*> RootObjects() const;
    // First object with this name (active ones only unless asked).
    GameObject* FindObject(std::string_view name, bool includeInactive = false) const;
    std::size_t ObjectCount() const { return objects_.size(); }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // Grows whenever something a hit test depends on may have changed: objects made, freed,
    // reparented, (de)activated; components added, enabled, disabled, destroyed; and a move,
    // turn or scaling of a transform the last hit test marked (the chains from the scene root
    // to every live raycast target, and the camera's).
    std::uint64_t layoutStamp() const { return layoutStamp_; }
    void TouchLayout() {
        ++layoutStamp_;
        ++structureStamp_;
    }
    // Only a marked transform moved: the set of objects and components is the same.
    void TouchPlacement() { ++layoutStamp_; }
    // Grows with layoutStamp except for moves: the set of objects, components, parents,
    // sibling order, active and enabled flags may have changed.
    std::uint64_t structureStamp() const { return structureStamp_; }
    // A new hit-test marking: the transforms marked before no longer count. Markings are unique
    // on the thread, so a transform that moved here from another scene is never taken as marked.
    std::uint64_t NextHitMarking() { return hitMarking_ = Transform::NextStamp(); }
    std::uint64_t hitMarking() const { return hitMarking_; }

  private:
    friend class GameObject;
    friend class World;
    GameObject* Adopt(std::unique_ptr<GameObject> obj);
    std::unique_ptr<GameObject> Release(GameObject* obj);
    // Frees every object whose teardown has finished, in one pass.
    void FreeTornDown();

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::uint64_t layoutStamp_ = 0;
    std::uint64_t structureStamp_ = 0;
    std::uint64_t hitMarking_ = Transform::NextStamp();
};

}  // namespace engine

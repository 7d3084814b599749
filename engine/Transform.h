#pragma once
// Placement of a GameObject in the 2D board: local position, z rotation and scale relative to its
// parent, and the parent/children tree. World values are computed through the parent chain.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class GameObject;

class Transform : public Object {
  public:
    explicit Transform(GameObject* owner) : gameObject_(owner), changedAt_(NextChangeStamp()) {}

    GameObject* gameObject() const { return gameObject_; }

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        Moved();
    }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        Moved();
    }
    // Rotation about the z axis in degrees, relative to the parent.
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) {
        localRotation_ = degrees;
        Moved();
    }

    Vec3 position() const;
    void SetPosition(Vec3 world);
    float rotation() const;
    void SetRotation(float worldDegrees);
    Vec3 lossyScale() const;

    // Rotates about the object's own z axis.
    void Rotate(float degrees) { SetLocalRotation(localRotation_ + degrees); }
    // Moves by a world-space offset.
    void Translate(Vec3 worldOffset) { SetPosition(position() + worldOffset); }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    Transform* parent() const { return parent_; }
    // Reparents; with worldPositionStays the world placement is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<std::size_t>(i)); }
    int GetSiblingIndex() const;
    // Moves this transform to the front of its siblings, so that it is drawn before them (and
    // under them).
    void SetAsFirstSibling();
    Transform* root();

    // Finds a descendant by a path of child names ("Texts/DamageText"); nullptr when absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;

    // Marks the chain from here up to the root as one a hit test depends on, for the scene's
    // marking of this pass (see Scene::layoutStamp), and returns the latest change stamp on it
    // (see changeStamp); `destroyed` tells whether an object on it is marked for destruction.
    // A transform already marked in this pass answers from what it found then: a change of it
    // since would have moved the layout stamp, and so started another pass.
    std::uint64_t MarkChainForHitTest(std::uint64_t marking, bool& destroyed) const {
        if (hitMarking_ != marking) FindChainForHitTest(marking);
        destroyed = chainDestroyed_;
        return chainChangedAt_;
    }

    // When this transform's own placement last changed (a move, turn, scaling, reparenting, or
    // a change of the rectangle on its object), on a counter that only grows on this thread:
    // a cache of something computed through a chain of transforms is still good while every
    // transform of the chain changed no later than the cache was made.
    std::uint64_t changeStamp() const { return changedAt_; }
    // The current value of that counter (every later change stamps a greater one).
    static std::uint64_t LatestChangeStamp();
    // A fresh value of the counter (scenes take their hit-test markings from it, so that no two
    // markings on a thread are equal).
    static std::uint64_t NextChangeStamp();
    // Something on this object that places it changed (its rectangle): counts as a move.
    void PlacementChanged() { Moved(); }

  private:
    friend class GameObject;
    friend class World;
    void FindChainForHitTest(std::uint64_t marking) const;
    // Stamps the change and tells the scene when a marked transform moved.
    void Moved();
    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{};
    Vec3 localScale_{1, 1, 1};
    float localRotation_ = 0;
    mutable std::uint64_t hitMarking_ = 0;
    mutable std::uint64_t chainChangedAt_ = 0;  // as found for hitMarking_
    mutable bool chainDestroyed_ = false;
    std::uint64_t changedAt_;
};

}  // namespace engine

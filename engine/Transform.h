#pragma once
// Placement of a GameObject in the 2D board: local position, z rotation and scale relative to its
// parent, and the parent/children tree. World values are computed through the parent chain.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/BlockPool.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class GameObject;

class Transform : public Object {
  public:
    explicit Transform(GameObject* owner) : gameObject_(owner), stamp_(NextStamp()) {}
    ~Transform() override;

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
    void Translate(Vec3 worldOffset);

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    Transform* parent() const { return parent_; }
    // Reparents; with worldPositionStays the world placement is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    // The children in sibling order (drawn first to last).
    using ChildList = std::vector<Transform*, blocks::Allocator<Transform*>>;
    const ChildList& children() const { return children_; }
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
    // marking of this pass (see Scene::layoutStamp), and returns the latest stamp on it (see
    // stamp); `destroyed` tells whether an object on it is marked for destruction. A transform
    // already marked in this pass answers from what it found then: a change of it since would
    // have moved the layout stamp, and so started another pass.
    std::uint64_t MarkChainForHitTest(std::uint64_t marking, bool& destroyed) const {
        if (hitMarking_ != marking) FindChainForHitTest(marking);
        destroyed = chainDestroyed_;
        return chainChangedAt_;
    }

    // Renewed whenever the local placement or the parent changes (or the rectangle on its
    // object), and never repeated on this thread (a new transform takes a fresh one): a world
    // value computed from a chain of transforms still holds while each of them keeps its stamp.
    std::uint64_t stamp() const { return stamp_; }
    // The stamp given last on this thread (every later change takes a greater one).
    static std::uint64_t LatestStamp();
    // The latest stamp on the chain from here up to the root: unchanged exactly while nothing on
    // the chain moved, turned, scaled or was reparented (every change takes a stamp greater than
    // all before it).
    std::uint64_t ChainStamp() const {
        std::uint64_t latest = stamp_;
        for (const Transform* t = parent_; t; t = t->parent_) latest = std::max(latest, t->stamp_);
        return latest;
    }
    // A fresh stamp (scenes take their hit-test markings from the same counter, so that no two
    // markings on a thread are equal).
    static std::uint64_t NextStamp();
    // Something on this object that places it changed (its rectangle): counts as a move.
    void PlacementChanged() { Moved(); }

    // Watches the chain from here up to the root: from now on every change to the placement or
    // the parent of a transform on it, and the freeing of one, counts in WatchedChanges. A world
    // value read through a watched chain holds while that count stays the same; one look at it
    // instead of a walk up the chain. The marks stay (a later change only counts once more).
    void WatchChain() const {
        for (const Transform* t = this; t && !t->watched_; t = t->parent_) t->watched_ = true;
    }
    // Changes to watched transforms on this thread so far (never repeated, never lower).
    static std::uint64_t WatchedChanges() { return watchedChanges_; }

  private:
    friend class GameObject;
    friend class World;
    // Per thread: a world and its objects live on one thread.
    static inline thread_local std::uint64_t watchedChanges_ = 0;
    void FindChainForHitTest(std::uint64_t marking) const;
    // Renews the stamp; tells the scene when a marked transform moved.
    void Moved();
    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    ChildList children_;
    Vec3 localPosition_{};
    Vec3 localScale_{1, 1, 1};
    float localRotation_ = 0;
    std::uint64_t stamp_;
    mutable std::uint64_t hitMarking_ = 0;
    mutable std::uint64_t chainChangedAt_ = 0;  // as found for hitMarking_
    mutable bool chainDestroyed_ = false;
    // Watched by someone reading world values through it (WatchChain); so are its parents.
    mutable bool watched_ = false;
};

}  // namespace engine

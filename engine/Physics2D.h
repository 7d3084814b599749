#pragma once
// 2D physics as the game needs it: box colliders answered by a point query, and a rigid body
// with a position, a velocity and a kinematic move applied at the next physics step.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Transform.h"

namespace engine {

class BoxCollider2D;

class Collider2D : public Behaviour {
  public:
    Collider2D() { AddKind(kCollider); }
    // Higher orders are on top for the point query; among equals the newest wins.
    int queryOrder = 0;
    virtual bool OverlapPoint(Vec2 world) const = 0;
    // The box collider this is, or null for another kind.
    const BoxCollider2D* box() const { return box_; }

  protected:
    const BoxCollider2D* box_ = nullptr;
};

class BoxCollider2D : public Collider2D {
  public:
    BoxCollider2D() { box_ = this; }
    Vec2 size{1, 1};
    Vec2 offset{0, 0};
    bool OverlapPoint(Vec2 world) const override;
    // World-space box (scale applied, rotation ignored).
    Rect WorldBounds() const {
        // No watched transform anywhere has changed since the chain was last checked (the
        // collider's chain is watched from its first check on): it still stands.
        if (bounds_.known && Transform::WatchedChanges() == bounds_.checkedAt &&
            SameBits(size, bounds_.size) && SameBits(offset, bounds_.offset))
            return bounds_.box;
        return CheckBounds();
    }

  private:
    // The box as last computed, kept while the transform chain, size and offset stay the same:
    // the point query asks every collider on every frame, and the board rarely moves. Colliders
    // watch their chains, so things moving elsewhere (a held horse, the horses of a fight) do
    // not make the chain be walked again; a change on a watched chain anywhere does.
    struct Bounds {
        bool known = false;
        std::uint64_t chainStamp = 0;  // no transform has stamp 0
        std::uint64_t checkedAt = 0;
        Vec2 size, offset;
        Rect box;
    };
    mutable Bounds bounds_;
    Rect CheckBounds() const;
};

class Rigidbody2D : public Behaviour {
  public:
    bool isKinematic = true;
    Vec2 velocity{};
    Vec2 position() const;
    void SetPosition(Vec2 p);
    // Moves the body to `p` at the next physics step.
    void MovePosition(Vec2 p);
    void Awake() override;
    // Applies the pending move, or integrates the velocity, for one step of `dt` seconds.
    void Step(float dt);

  private:
    bool hasMove_ = false;
    Vec2 move_{};
};

class Physics2D {
  public:
    // The first enabled collider on an active object at the world point, or nullptr.
    static Collider2D* OverlapPoint(Vec2 world);

  private:
    static Collider2D* Query(Vec2 world);
};

}  // namespace engine

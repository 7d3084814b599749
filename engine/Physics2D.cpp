#include "engine/Physics2D.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {

Rect BoxCollider2D::CheckBounds() const {
    const bool same =
        bounds_.known && SameBits(size, bounds_.size) && SameBits(offset, bounds_.offset);
    const Transform* t = transform();
    // From now on every change on the chain (and to the parents it takes later) counts in
    // WatchedChanges; a chain already watched is left at its first transform.
    t->WatchChain();
    const std::uint64_t watched = Transform::WatchedChanges();
    const std::uint64_t chain = t->ChainStamp();
    bounds_.checkedAt = watched;
    if (same && chain == bounds_.chainStamp) return bounds_.box;
    Vec3 s = t->lossyScale();
    Vec3 c = t->TransformPoint({offset.x, offset.y, 0});
    float w = std::abs(size.x * s.x), h = std::abs(size.y * s.y);
    bounds_ = {true, chain, watched, size, offset, {c.x - w / 2, c.y - h / 2, w, h}};
    return bounds_.box;
}

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
    return WorldBounds().Contains(world);
}

Collider2D* Physics2D::OverlapPoint(Vec2 world) {
    World& w = World::current();
    Collider2D* best = nullptr;
    for (Behaviour* b : w.colliders()) {
        auto* c = static_cast<Collider2D*>(b);
        if (c->destroyed() || !c->isActiveAndEnabled() || !c->OverlapPoint(world)) continue;
        // Topmost by query order; behaviours are in creation order, so later ones are newer.
        if (!best || c->queryOrder >= best->queryOrder) best = c;
    }
    return best;
}

Vec2 Rigidbody2D::position() const {
    return transform()->position().xy();
}

void Rigidbody2D::SetPosition(Vec2 p) {
    Vec3 cur = transform()->position();
    transform()->SetPosition({p.x, p.y, cur.z});
}

void Rigidbody2D::MovePosition(Vec2 p) {
    hasMove_ = true;
    move_ = p;
}

void Rigidbody2D::Awake() {
    World::current().AddRigidbody(this);
}

void Rigidbody2D::Step(float dt) {
    if (hasMove_) {
        hasMove_ = false;
        SetPosition(move_);
    } else if (velocity.x != 0 || velocity.y != 0) {
        SetPosition(position() + velocity * dt);
    }
}

}  // namespace engine

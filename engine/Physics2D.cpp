#include "engine/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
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

namespace {

// The last point query's answer and everything it was found from: the point, the colliders in
// their order with their scenes, those scenes' structure stamps (a collider or an object above it
// (de)activated, enabled, disabled, destroyed or made moves them), the sizes, offsets and query
// orders, the world's scene switches, and the count of changes to watched transforms (every
// collider that was asked watches its chain). While all of it stays, so does the answer: a
// resting pointer over a resting board asks no collider. A collider outside any scene, or of
// another kind than a box, leaves nothing kept.
struct PointQueryMemo {
    struct Entry {
        const Behaviour* collider;
        std::uint64_t size, offset;
        int order;
    };
    struct Seen {
        const Scene* scene;
        std::uint64_t stamp;
    };
    bool known = false;
    std::uint64_t point = 0;
    std::uint64_t watched = 0;
    long switches = 0;
    std::vector<Entry> entries;
    // The colliders' scenes (an object taken to another scene moves both scenes' stamps).
    std::vector<Seen> scenes;
    Collider2D* answer = nullptr;

    bool Stands(const World& w, const std::vector<Behaviour*>& list, std::uint64_t at) const {
        if (!known || point != at || watched != Transform::WatchedChanges() ||
            switches != w.sceneSwitches() || entries.size() != list.size())
            return false;
        for (const Seen& s : scenes)
            if (s.scene->structureStamp() != s.stamp) return false;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Entry& e = entries[i];
            const Behaviour* b = list[i];
            if (b != e.collider) return false;
            // The same collider (freeing one would have moved its scene's stamp): a box.
            const auto* box = static_cast<const Collider2D*>(b)->box();
            if (BitsOf(box->size) != e.size || BitsOf(box->offset) != e.offset ||
                box->queryOrder != e.order)
                return false;
        }
        return true;
    }

    void Keep(const World& w, const std::vector<Behaviour*>& list, std::uint64_t at,
              Collider2D* found) {
        known = false;
        entries.clear();
        scenes.clear();
        for (const Behaviour* b : list) {
            const Scene* scene = b->gameObject()->scene();
            const BoxCollider2D* box = static_cast<const Collider2D*>(b)->box();
            if (!scene || !box) return;
            entries.push_back({b, BitsOf(box->size), BitsOf(box->offset), box->queryOrder});
            if (std::none_of(scenes.begin(), scenes.end(),
                             [scene](const Seen& s) { return s.scene == scene; }))
                scenes.push_back({scene, scene->structureStamp()});
        }
        point = at;
        watched = Transform::WatchedChanges();
        switches = w.sceneSwitches();
        answer = found;
        known = true;
    }
};

}  // namespace

Collider2D* Physics2D::OverlapPoint(Vec2 world) {
    World& w = World::current();
    PointQueryMemo& memo = w.State<PointQueryMemo>();
    const std::uint64_t at = BitsOf(world);
    if (memo.Stands(w, w.colliders(), at)) return memo.answer;
    Collider2D* found = Query(world);
    memo.Keep(w, w.colliders(), at, found);
    return found;
}

Collider2D* Physics2D::Query(Vec2 world) {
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

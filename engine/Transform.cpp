/*
 * Converts points, angles and scales between local and world space by walking the parent chain,
 * and edits the parent/children tree. Nothing computed in world space is stored, so each setter
 * for a world value turns it into a local one through the current parent. Changes renew the
 * transform's stamp from a per-thread counter, and those to watched transforms also raise a shared
 * count, so readers can tell when a value they kept is out of date. The scene is told separately
 * when hit-test results may differ.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <numbers>

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace engine {
namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// Most objects are not turned: cos and sin of a zero angle are exactly 1 and the angle itself.
void CosSin(float a, float& c, float& sn) {
    if (a == 0) {
        c = 1;
        sn = a;
        return;
    }
    c = std::cos(a);
    sn = std::sin(a);
}

// Scales, then turns, then moves. With scale 2, rotation 90 and position (5, 5), the point (1, 0)
// becomes (2, 0), then (0, 2), then (5, 7).
Vec3 Apply(const Transform& t, Vec3 p) {
    Vec3 s = t.localScale();
    float x = p.x * s.x, y = p.y * s.y;
    float a = t.localRotation() * kDegToRad;
    float c, sn;
    CosSin(a, c, sn);
    Vec3 lp = t.localPosition();
    return {lp.x + x * c - y * sn, lp.y + x * sn + y * c, lp.z + p.z * s.z};
}

// Undoes Apply in reverse order: move, turn, scale. An axis scaled to 0 has no inverse and yields
// 0 instead of a division by zero.
Vec3 Unapply(const Transform& t, Vec3 p) {
    Vec3 lp = t.localPosition();
    float x = p.x - lp.x, y = p.y - lp.y;
    float a = -t.localRotation() * kDegToRad;
    float c, sn;
    CosSin(a, c, sn);
    Vec3 s = t.localScale();
    auto div = [](float v, float d) { return d == 0 ? 0.0f : v / d; };
    return {div(x * c - y * sn, s.x), div(x * sn + y * c, s.y), div(p.z - lp.z, s.z)};
}
}  // namespace

namespace {
// One counter per thread: a world and its objects live on one thread, and the stamps are only
// ever compared with each other, so worlds sharing a thread do not disturb one another.
thread_local std::uint64_t changeCounter = 0;
}  // namespace

Transform::~Transform() {
    // Freeing counts as a change, so a reader of a watched chain does not go on using a value read
    // through this transform.
    if (watched_) ++watchedChanges_;
}

std::uint64_t Transform::NextStamp() {
    return ++changeCounter;
}

std::uint64_t Transform::LatestStamp() {
    return changeCounter;
}

void Transform::FindChainForHitTest(std::uint64_t marking) const {
    bool above = false;
    // The parent answers first, from its own record if already marked in this pass, so siblings
    // share one walk up. For a root, `above` stays false.
    const std::uint64_t parentChanged = parent_ ? parent_->MarkChainForHitTest(marking, above) : 0;
    hitMarking_ = marking;
    chainChangedAt_ = std::max(stamp_, parentChanged);
    chainDestroyed_ = above || gameObject_->destroyed();
}

void Transform::Moved() {
    stamp_ = ++changeCounter;
    if (watched_) ++watchedChanges_;
    // Only a transform marked in the scene's current marking can affect its hit test; others move
    // without disturbing it.
    if (Scene* s = gameObject_->scene(); s && hitMarking_ == s->hitMarking()) s->TouchPlacement();
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    // Up the chain, this transform first: the lanes ask for world positions many times a step.
    Vec3 p = local;
    for (const Transform* t = this; t; t = t->parent_) p = Apply(*t, p);
    return p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    // The outermost parent was applied last, so it is undone first; the recursion reaches the root
    // before any Unapply runs.
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    return Unapply(*this, p);
}

Vec3 Transform::position() const {
    // The object's own scale and rotation do not affect where its origin lies, so the walk starts
    // at the parent.
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    Moved();
}

void Transform::Translate(Vec3 worldOffset) {
    // SetPosition(position() + worldOffset), with the parent looked at once.
    if (!parent_) {
        localPosition_ = localPosition_ + worldOffset;
    } else {
        localPosition_ =
            parent_->InverseTransformPoint(parent_->TransformPoint(localPosition_) + worldOffset);
    }
    Moved();
}

float Transform::rotation() const {
    // Angles are summed without wrapping: 350 under a parent at 20 gives 370.
    return parent_ ? parent_->rotation() + localRotation_ : localRotation_;
}

void Transform::SetRotation(float worldDegrees) {
    localRotation_ = parent_ ? worldDegrees - parent_->rotation() : worldDegrees;
    Moved();
}

Vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    Vec3 p = parent_->lossyScale();
    // A product per axis that ignores rotation: a child turned 90 degrees under a parent scaled
    // (2, 1) still reports (2, 1).
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Refusing a descendant as parent keeps the tree free of cycles, which would make the walks up
    // the chain endless.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    if (Scene* s = gameObject_->scene()) s->TouchLayout();
    // Read before parent_ changes, as these values depend on the old chain.
    Vec3 worldPos = position();
    float worldRot = rotation();
    Vec3 worldScale = lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        // Under a parent scale of 0 the world scale is kept as the local one. Otherwise a world
        // scale of 2 under a parent scale of 4 becomes 0.5.
        auto div = [](float v, float d) { return d == 0 ? v : v / d; };
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    stamp_ = NextStamp();  // a new chain of parents above it
    if (watched_) {
        ++watchedChanges_;
        // The parents of a watched transform are watched too.
        if (parent_) parent_->WatchChain();
    }
    gameObject_->OnParentChanged();
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetAsFirstSibling() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    auto it = std::find(sib.begin(), sib.end(), this);
    if (it == sib.end() || it == sib.begin()) return;
    // The others keep their order: A, B, C with C moved gives C, A, B.
    std::rotate(sib.begin(), it, it + 1);
    // The drawing order changed, so may what lies on top under the pointer.
    if (Scene* s = gameObject_->scene()) s->TouchLayout();
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        // The first child with the name is taken, with no return to a later namesake if the rest
        // of the path fails. An empty path yields this transform itself.
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_) {
            if (c->gameObject()->name() == name) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform* other) const {
    // The walk starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

}  // namespace engine

/*
 * Works out a UI rectangle from its parent's size and its own anchors, pivot and size delta. The
 * anchored position isn't stored: it is the transform's local position minus a reference point
 * found from the anchors and the parent's frame. Sizes are resolved up the hierarchy on each query
 * and not cached here, so a resized parent shows at the next call. Setters tell the transform,
 * through Changed() or by writing the local position.
 */
#include "engine/ui/RectTransform.h"

#include "engine/GameObject.h"

namespace engine {
namespace {
struct ParentFrame {
    Vec2 size{};
    Vec2 rectMin{};  // the parent's rectangle minimum in the parent's local space
};

// A parent without a RectTransform counts as an empty rectangle at its origin.
ParentFrame FrameOf(const RectTransform& rt) {
    const Transform* parent = rt.transform()->parent();
    if (!parent) return {};
    const RectTransform* prt = RectTransform::Of(*parent->gameObject());
    if (!prt) return {};
    // Recursive: size() asks for its own parent's frame, and so on up to the first ancestor
    // without a RectTransform, so the cost grows with nesting depth.
    Vec2 s = prt->size();
    const Vec2 pivot = prt->pivot();
    return {s, {-pivot.x * s.x, -pivot.y * s.y}};
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Where the pivot sits in the parent's local space when the anchored position is zero.
Vec2 AnchorReference(const RectTransform& rt, const ParentFrame& f) {
    const Vec2 min = rt.anchorMin(), max = rt.anchorMax(), pivot = rt.pivot();
    // The pivot picks a point within the anchor span: in a 200 wide parent whose minimum is -100,
    // anchors 0 to 1 and pivot 0.25 give -100 + 200 * 0.25 = -50.
    return {f.rectMin.x + f.size.x * Lerp(min.x, max.x, pivot.x),
            f.rectMin.y + f.size.y * Lerp(min.y, max.y, pivot.y)};
}
}  // namespace

const RectTransform* RectTransform::Of(const GameObject& obj) {
    for (const auto& c : obj.components())
        if (c->Is(Component::kRectTransform) && !c->destroyed())
            return static_cast<const RectTransform*>(c.get());
    return nullptr;
}

Vec2 RectTransform::anchoredPosition() const {
    ParentFrame f = FrameOf(*this);
    return transform()->localPosition().xy() - AnchorReference(*this, f);
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    ParentFrame f = FrameOf(*this);
    Vec2 ref = AnchorReference(*this, f);
    Vec3 lp = transform()->localPosition();
    transform()->SetLocalPosition({ref.x + p.x, ref.y + p.y, lp.z});
}

void RectTransform::MoveAnchoredPosition(Vec2 offset) {
    Vec2 ref = AnchorReference(*this, FrameOf(*this));
    Vec3 lp = transform()->localPosition();
    Vec2 p = lp.xy() - ref;
    transform()->SetLocalPosition({ref.x + (p.x + offset.x), ref.y + (p.y + offset.y), lp.z});
}

Vec2 RectTransform::size() const {
    Vec2 ps = FrameOf(*this).size;
    // Anchors 0 to 1 in a 200 wide parent with a sizeDelta of -20 give 180; with equal anchors
    // sizeDelta alone is the size.
    return {ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
            ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

Rect RectTransform::rect() const {
    Vec2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

void RectTransform::Changed() {
    // Before the component is attached there is no transform to tell.
    if (gameObject()) transform()->PlacementChanged();
}

void RectTransform::SetAnchorMin(Vec2 a) {
    anchorMin_ = a;
    Changed();
}

void RectTransform::SetAnchorMax(Vec2 a) {
    anchorMax_ = a;
    Changed();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
    Changed();
}

void RectTransform::SetPivot(Vec2 p) {
    pivot_ = p;
    Changed();
}

void RectTransform::SetSizeDelta(Vec2 s) {
    sizeDelta_ = s;
    Changed();
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    Rect r = rect();
    const Transform* t = transform();
    out[0] = t->TransformPoint({r.x, r.y, 0});
    out[1] = t->TransformPoint({r.xMax(), r.y, 0});
    out[2] = t->TransformPoint({r.xMax(), r.yMax(), 0});
    out[3] = t->TransformPoint({r.x, r.yMax(), 0});
}

bool RectTransform::ContainsWorldPoint(Vec2 p) const {
    const Transform* t = transform();
    // The transform's own world z stands in for the depth that a 2D point lacks.
    Vec3 local = t->InverseTransformPoint({p.x, p.y, t->position().z});
    return rect().Contains(local.xy());
}

RectTransform* RectTransform::Set(Vec2 anchor, Vec2 position, Vec2 delta, Vec2 newPivot) {
    // Anchors and pivot must be stored before SetAnchoredPosition, which computes its reference
    // point from them.
    anchorMin_ = anchorMax_ = anchor;
    pivot_ = newPivot;
    sizeDelta_ = delta;
    SetAnchoredPosition(position);  // tells the transform
    return this;
}

RectTransform* RectTransform::Stretch() {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    SetAnchoredPosition({0, 0});  // tells the transform
    return this;
}

}  // namespace engine

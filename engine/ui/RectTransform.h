#pragma once
// The rectangle of a UI element relative to its parent's rectangle: anchors, pivot, size.
// The anchored position is read from and written to the Transform's local position, so code
// that moves the object directly and code that sets the anchored position agree. Anchors, pivot
// and size are set through setters that count as a move of the transform, so that hit tests
// and their caches see a widget that grows or shrinks under a still pointer.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class GameObject;

class RectTransform : public Component {
  public:
    RectTransform() { AddKind(kRectTransform); }
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 a);
    void SetAnchorMax(Vec2 a);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 p);
    void SetSizeDelta(Vec2 s);

    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    // SetAnchoredPosition(anchoredPosition() + offset), reading the parent's rectangle once.
    void MoveAnchoredPosition(Vec2 offset);
    // Size of the rectangle: the parent's size times the anchor spread, plus sizeDelta.
    Vec2 size() const;
    // The rectangle in this object's own local space (its pivot at the origin).
    Rect rect() const;
    // The four corners in world space (for a screen-overlay canvas: screen pixels), starting
    // bottom left, counter-clockwise.
    void GetWorldCorners(Vec3 out[4]) const;
    // Contains the point given in the same space as GetWorldCorners.
    bool ContainsWorldPoint(Vec2 p) const;

    // Convenience for layouts: anchors and pivot at `anchor`, then size and position.
    RectTransform* Set(Vec2 anchor, Vec2 position, Vec2 sizeDelta, Vec2 pivot = {0.5f, 0.5f});
    RectTransform* Stretch();  // fill the parent

    // The object's rectangle, or null: GetComponent<RectTransform>() without a dynamic_cast
    // (the layout walks ask for it at every level of the hierarchy).
    static const RectTransform* Of(const GameObject& obj);
    static RectTransform* Of(GameObject& obj) {
        return const_cast<RectTransform*>(Of(static_cast<const GameObject&>(obj)));
    }

  private:
    void Changed();
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
};

}  // namespace engine

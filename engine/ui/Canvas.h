#pragma once
// A canvas is the root of a UI tree: screen overlay (its rectangle is the logical screen,
// drawn above the board) or world space (placed and scaled like any object on the board).
#include "engine/Component.h"

namespace engine {

class Canvas : public Behaviour {
  public:
    Canvas() { AddKind(kCanvas); }
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;

    // For overlay canvases: places the RectTransform over the whole logical screen.
    void Awake() override;
    // The canvas an element belongs to (nearest ancestor canvas), or nullptr.
    static Canvas* Of(const GameObject* element);
};

}  // namespace engine

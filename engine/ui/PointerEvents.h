#pragma once
// Pointer events on UI elements, delivered by the UiDispatcher to the topmost element under the
// pointer (and from it up to the nearest ancestor that handles the event).
#include "engine/Math.h"

namespace engine {

class GameObject;

struct PointerEventData {
    Vec2 position;                 // screen pixels
    GameObject* target = nullptr;  // the element that was hit
    // On a release and its click: real seconds since the press (a long press on a touch screen
    // is a look, not a tap, for the widgets that care).
    float pressDuration = 0;
};

// How long a press must last to count as a long press.
inline constexpr float kLongPressSeconds = 0.4f;

struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};

}  // namespace engine

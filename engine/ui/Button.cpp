#include "engine/ui/Button.h"

#include "engine/GameObject.h"

namespace engine {

void ButtonClickedEvent::Invoke() const {
    // Copies, so that an action may add or remove actions without disturbing this click.
    auto persistent = persistent_;
    for (const auto& action : persistent)
        if (action) action();
    runtime_.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
    if (!interactable || !isActiveAndEnabled()) return;
    onClick.Invoke();
}

void Button::OnPointerDown(const PointerEventData&) {
    if (interactable && isActiveAndEnabled()) pressed_ = true;
}

void Button::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
}

void Button::OnDisable() {
    pressed_ = false;
}

}  // namespace engine

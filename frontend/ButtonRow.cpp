/*
 * Lays the buttons out only when their visibility differs from the snapshot kept in shown_.
 * LateUpdate makes that comparison, and Layout takes a new snapshot and moves the visible buttons
 * to the positions Centres returns. A changed width or gap alone is not noticed and needs a direct
 * call to Layout.
 */
#include "frontend/ButtonRow.h"

#include "engine/ui/RectTransform.h"

// Widths 100 and 200 with a gap of 48 total 348, so left starts at -174 and the centres are -124
// and 74.
std::vector<float> ButtonRow::Centres(const std::vector<float>& widths, float gap) {
    float total = 0;
    for (float w : widths) total += w;
    // size() is unsigned: for an empty row, size() - 1 would wrap to a huge count.
    if (!widths.empty()) total += gap * static_cast<float>(widths.size() - 1);
    std::vector<float> centres;
    float left = -total / 2;
    for (float w : widths) {
        centres.push_back(left + w / 2);
        left += w + gap;
    }
    return centres;
}

void ButtonRow::Layout() {
    std::vector<engine::GameObject*> objs;
    std::vector<float> widths;
    shown_.clear();
    for (const Entry& e : buttons) {
        engine::GameObject* obj = e.button.get();
        const bool on = obj && obj->activeSelf();
        // Hidden and missing buttons are recorded too, which keeps shown_ index for index with
        // buttons.
        shown_.push_back(on);
        if (!on) continue;
        objs.push_back(obj);
        widths.push_back(e.width);
    }
    const std::vector<float> xs = Centres(widths, gap);
    for (std::size_t i = 0; i < objs.size(); ++i) {
        if (auto* rt = objs[i]->GetComponent<engine::RectTransform>()) {
            rt->SetAnchoredPosition({xs[i], rt->anchoredPosition().y});
        } else {
            engine::Transform* t = objs[i]->transform();
            engine::Vec3 p = t->localPosition();
            t->SetLocalPosition({xs[i] * worldUnitsPerPixel, p.y, p.z});
        }
    }
}

void ButtonRow::LateUpdate() {
    bool changed = shown_.size() != buttons.size();
    for (std::size_t i = 0; !changed && i < buttons.size(); ++i) {
        const engine::GameObject* obj = buttons[i].button.get();
        changed = shown_[i] != (obj && obj->activeSelf());
    }
    if (changed) Layout();
}

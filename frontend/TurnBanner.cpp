#include "frontend/TurnBanner.h"

#include "engine/ui/RectTransform.h"
#include "frontend/Widgets.h"

void TurnBanner::Refresh() {
    if (!view) return;
    MatchView v = view();
    if (shownView_ == v) return;
    shownView_ = v;
    std::string text = matchtext::BannerText(v);
    if (text == text_) return;
    text_ = std::move(text);
    std::string whoText = matchtext::BannerWho(v);
    std::string stepText = matchtext::BannerStep(v);
    // Nobody's turn (fight ready, fighting): the step alone, in the large line.
    if (engine::Text* t = who.get()) t->SetText(whoText.empty() ? stepText : whoText);
    if (engine::Text* t = step.get()) {
        t->SetText(stepText);
        t->gameObject()->SetActive(!whoText.empty());
    }
    if (engine::Image* p = plate.get()) {
        // One line needs only the upper part of the plate.
        if (auto* rt = p->GetComponent<engine::RectTransform>()) {
            if (fullHeight_ == 0) fullHeight_ = rt->sizeDelta().y;
            rt->SetSizeDelta(
                {rt->sizeDelta().x, whoText.empty() ? fullHeight_ * kOneLineShare : fullHeight_});
        }
    }
    if (engine::Image* p = plate.get())
        p->color = whoText.empty()     ? widgets::kPlate
                   : v.turn == Team::B ? widgets::kTeamBPlate
                                       : widgets::kTeamAPlate;
    if (engine::Text* t = level.get()) {
        std::string levelText = matchtext::LevelText(v);
        t->SetText(levelText);
        // The caption sits on its own plate, shown with it.
        engine::Transform* plate = t->transform()->parent();
        (plate ? plate->gameObject() : t->gameObject())->SetActive(!levelText.empty());
    }
}

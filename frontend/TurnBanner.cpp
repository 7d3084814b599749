#include "frontend/TurnBanner.h"

#include "frontend/Widgets.h"

void TurnBanner::Refresh() {
    if (!view) return;
    MatchView v = view();
    std::string text = matchtext::BannerText(v);
    if (text == text_) return;
    text_ = std::move(text);
    std::string whoText = matchtext::BannerWho(v);
    if (engine::Text* t = who.get()) {
        t->SetText(whoText);
        t->gameObject()->SetActive(!whoText.empty());
    }
    if (engine::Text* t = step.get()) t->SetText(matchtext::BannerStep(v));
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

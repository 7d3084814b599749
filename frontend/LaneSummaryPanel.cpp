/*
 * Hides its panel at the start, then on the game-end event fills the text with the recorder's
 * lines and shows the panel.
 */
#include "frontend/LaneSummaryPanel.h"

#include "services/ServiceLocator.h"

void LaneSummaryPanel::Start() {
    if (engine::GameObject* p = panel.get()) p->SetActive(false);
    bus_ = Services::ServiceLocator::Get<Services::EventSystem>();
    if (Services::EventSystem* bus = bus_.get())
        bus->AddListener(Services::EEvent::OnGameEnd,
                         engine::Callback<Team>(this, &LaneSummaryPanel::OnGameEnd));
}

void LaneSummaryPanel::OnDestroy() {
    if (Services::EventSystem* bus = bus_.get())
        bus->RemoveListener(Services::EEvent::OnGameEnd,
                            engine::Callback<Team>(this, &LaneSummaryPanel::OnGameEnd));
}

void LaneSummaryPanel::OnGameEnd(Team) {
    LaneRecorder* r = recorder.get();
    if (!r) return;
    // The recorder hears the same event, perhaps after this handler; Finish takes effect once, so
    // calling it here fixes the lines whichever runs first.
    r->Finish();
    std::string lines;
    for (const std::string& line : r->ScreenLines()) lines += (lines.empty() ? "" : "\n") + line;
    if (engine::Text* t = text.get()) t->SetText(lines);
    if (engine::GameObject* p = panel.get()) p->SetActive(true);
}

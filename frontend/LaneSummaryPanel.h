#pragma once
// LaneSummaryPanel: when the fight ends, shows the recorder's lane-by-lane lines over the board
// until the end scene replaces the match.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "frontend/LaneReport.h"
#include "services/EventSystem.h"

class LaneSummaryPanel : public engine::Behaviour {
  public:
    engine::Ref<LaneRecorder> recorder;
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> text;

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void OnGameEnd(Team winner);
    engine::Ref<Services::EventSystem> bus_;
};

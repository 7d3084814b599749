#pragma once
// TurnBanner: the match screen's line of whose turn it is and what to do next, with the random
// mode's level beneath it. It reads the match through `view` at the end of every frame, so it
// follows every turn change, purchase, undo and the fight's start without being told.
#include <functional>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "frontend/MatchView.h"

class TurnBanner : public engine::Behaviour {
  public:
    // Whose turn ("轮到A队"), the step, the plate behind them (coloured by the side), and the
    // level's caption (on a plate of its own, its parent, shown only in the random mode).
    engine::Ref<engine::Text> who;
    engine::Ref<engine::Text> step;
    engine::Ref<engine::Image> plate;
    engine::Ref<engine::Text> level;
    std::function<MatchView()> view;

    // The banner as the screen shows it now, on one line.
    const std::string& text() const { return text_; }

  protected:
    void Start() override { Refresh(); }
    void LateUpdate() override { Refresh(); }

  private:
    // The share of the plate's height that one line takes.
    static constexpr float kOneLineShare = 0.6f;
    void Refresh();
    std::string text_;
    float fullHeight_ = 0;
    // The view the banner was last made from: the same view makes the same banner.
    std::optional<MatchView> shownView_;
};

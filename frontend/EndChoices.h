#pragma once
// EndChoices: the end scene's verdict and its ways on, beside the return to the menu. Before the
// first frame (ahead of EndAnimation, which lets go of the match core) it reads the finished
// match: the verdict from the player's side (胜利 / 失败 / 平局 against the computer, A队获胜 /
// B队获胜 / 平局 between two players), the teams' captions, the lane-by-lane summary, and the mode
// and level to play again. "再来一局" plays the same mode at the same level; in the random mode
// after a win, "下一关：<level>" plays the level that the win has reached.
#include <optional>
#include <string>
#include <vector>

#include "ai/AIConfig.h"
#include "battle/BattleTypes.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Sprite.h"
#include "engine/ui/Graphic.h"

class EndChoices : public engine::Behaviour {
  public:
    int ExecutionOrder() const override { return -10; }

    engine::Ref<engine::Text> verdict;
    engine::Ref<engine::Text> captionA;
    engine::Ref<engine::Text> captionB;
    engine::Ref<engine::Text> summary;
    engine::Ref<engine::GameObject> nextButton;
    // Hidden when the scene has no finished match to tell of (opened on its own): the verdict's
    // and the summary's boxes, and the rematch.
    engine::Ref<engine::GameObject> verdictBox;
    engine::Ref<engine::GameObject> summaryBox;
    engine::Ref<engine::GameObject> rematchButton;
    engine::Ref<engine::Text> nextCaption;
    // The scene's background: a celebration only for a win; a loss and a draw have their own,
    // muted pictures.
    engine::Ref<engine::SpriteRenderer> background;

    // How the match ended for the player: between two players one side always won, unless drawn.
    enum class Outcome { Win, Loss, Draw };
    static Outcome OutcomeOf(Team winner, bool twoPlayers);
    // The verdict's words for a winner: from the player's side unless two people played.
    static std::string VerdictText(Team winner, bool twoPlayers);
    // The background picture and the verdict's colour for an outcome.
    static const char* BackgroundPicture(Outcome outcome);
    static engine::Rgba VerdictColour(Outcome outcome);
    static constexpr engine::Rgba kLossColour{0.72f, 0.78f, 0.9f, 1};
    static constexpr engine::Rgba kDrawColour{0.9f, 0.9f, 0.92f, 1};
    // The level after `played` once it is won, or none above the highest.
    static std::optional<AI::AIMode> NextLevel(AI::AIMode played);

    const std::string& verdictText() const { return verdictText_; }
    Outcome outcome() const { return outcome_; }
    const std::vector<std::string>& lines() const { return lines_; }
    // Everything the end screen says, one text a line (verdict, next level, lane lines).
    std::vector<std::string> ScreenTexts() const;

    // The same mode and level again.
    void Rematch();
    // The random mode at the level the win has reached (only offered after a win).
    void Next();

  protected:
    void Start() override;

  private:
    bool read_ = false;
    bool twoPlayers_ = true;
    bool random_ = false;
    AI::AIMode played_ = AI::AIMode::Easy;
    std::optional<AI::AIMode> next_;
    Outcome outcome_ = Outcome::Draw;
    std::string verdictText_;
    std::vector<std::string> lines_;
};

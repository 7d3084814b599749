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
    engine::Ref<engine::Text> nextCaption;
    // The scene's background, toned down after a loss or a draw.
    engine::Ref<engine::SpriteRenderer> background;
    static constexpr engine::Rgba kLossTint{0.5f, 0.55f, 0.7f, 1};
    static constexpr engine::Rgba kDrawTint{0.78f, 0.78f, 0.8f, 1};

    // The verdict's words for a winner: from the player's side unless two people played.
    static std::string VerdictText(Team winner, bool twoPlayers);
    // The level after `played` once it is won, or none above the highest.
    static std::optional<AI::AIMode> NextLevel(AI::AIMode played);

    const std::string& verdictText() const { return verdictText_; }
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
    std::string verdictText_;
    std::vector<std::string> lines_;
};

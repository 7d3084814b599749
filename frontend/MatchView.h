#pragma once
// What the match screen tells a player about the turn, gathered fresh every frame by the match
// layout from the core and the active shop, and the words the screen uses for it.
#include <optional>
#include <string>

#include "ai/AIConfig.h"
#include "battle/BattleTypes.h"

struct MatchView {
    // Both teams are people sharing the device (otherwise team B is the computer).
    bool twoPlayers = true;
    GameState state = GameState::Shopping;
    // Nobody can buy any more: the start button is shown.
    bool fightReady = false;
    // The side whose turn it is.
    Team turn = Team::A;
    // That side holds a bought horse that is not placed yet.
    bool holding = false;
    // The level played, in the random mode only.
    std::optional<AI::AIMode> randomLevel;

    bool operator==(const MatchView&) const = default;
};

namespace matchtext {

// "A队" / "B队" between two players; "你" / "电脑" against the computer.
std::string SideName(Team team, bool twoPlayers);
// Whose turn, or empty when it is nobody's (fight ready, fighting).
std::string BannerWho(const MatchView& view);
// The next step: "选一匹马", "放到你这一侧的一条路上", "点击开始对战" or "对战中".
std::string BannerStep(const MatchView& view);
// The whole banner as one line: "轮到A队 · 选一匹马", or the step alone.
std::string BannerText(const MatchView& view);
// The random mode's level caption ("随机模式 · Hard"), or empty outside it.
std::string LevelText(const MatchView& view);

}  // namespace matchtext

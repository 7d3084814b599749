/*
 * Turns a MatchView into the words on the screen and keeps no state, so equal views give equal
 * text. BannerText joins the other two banner functions, and the separator appears only when there
 * is a turn to name.
 */
#include "frontend/MatchView.h"

namespace matchtext {

std::string SideName(Team team, bool twoPlayers) {
    if (twoPlayers) return team == Team::B ? "B队" : "A队";
    return team == Team::B ? "电脑" : "你";
}

std::string BannerWho(const MatchView& view) {
    if (view.state != GameState::Shopping || view.fightReady) return "";
    return "轮到" + SideName(view.turn, view.twoPlayers);
}

std::string BannerStep(const MatchView& view) {
    // Tested before fightReady, so a running fight wins when both are set.
    if (view.state == GameState::Fighting) return "对战中";
    if (view.fightReady) return "点击开始对战";
    return view.holding ? "放到你这一侧的一条路上" : "选一匹马";
}

std::string BannerText(const MatchView& view) {
    std::string who = BannerWho(view);
    return who.empty() ? BannerStep(view) : who + " · " + BannerStep(view);
}

std::string LevelText(const MatchView& view) {
    if (!view.randomLevel) return "";
    return "随机模式 · " + std::string(AI::ToText(*view.randomLevel));
}

}  // namespace matchtext

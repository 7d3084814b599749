/*
 * Stores one side's coins and score and copies each change to its label; the number is stored
 * first, so it is right even without a label.
 */
#include "battle/PlayerInfo.h"

PlayerInfo::PlayerInfo(int coins_, Team team_, engine::Transform* trans_, engine::Text* coinText_,
                       engine::Text* scoreText_)
    : team(team_), trans(trans_), coinText(coinText_), coins(coins_), scoreText(scoreText_) {}

void PlayerInfo::SetCoins(int value) {
    coins = value;
    if (auto* label = coinText.get()) label->SetText(std::to_string(value));
}

void PlayerInfo::SetScores(int value) {
    scores = value;
    if (auto* label = scoreText.get()) label->SetText(std::to_string(value));
}

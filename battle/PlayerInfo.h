#pragma once
// The record of one side of a match: coins, score, the kinds bought, the holder object of its
// horses and the labels that show its coins and score. Owned by the game core and shared with
// the shops and the opponent. The labels are written by the properties only, never by the
// constructor; a label that is absent (or destroyed) is simply not written.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleTypes.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/ui/Graphic.h"

class PlayerInfo {
  public:
    PlayerInfo(int coins, Team team, engine::Transform* trans, engine::Text* coinText,
               engine::Text* scoreText);

    std::vector<EHorse> ownHorses;
    Team team;
    engine::Ref<engine::Transform> trans;
    engine::Ref<engine::Text> coinText;

    int Coins() const { return coins; }
    void SetCoins(int value);
    int Scores() const { return scores; }
    void SetScores(int value);

    // The record's text form in log lines: its class name, as the platform writes an object.
    std::string ToString() const { return "PlayerInfo"; }

  private:
    std::int32_t scores = 0;
    std::int32_t coins;
    engine::Ref<engine::Text> scoreText;
};
